// The inside of OGLViewWidget, shared by the files of its jobs (internal):
//   OGLViewWidget.cpp            the Qt face: properties, events, the frame
//   OGLViewWidgetProperties.cpp  the table of the properties
//   OGLViewWidgetNotify.cpp      the NOTIFY signals, from the view's change event
//   OGLViewWidgetScene.cpp       the context's life, and the widget's end
//   OGLViewWidgetContext.cpp     makeCurrent, doneCurrent, context
//   OGLViewWidgetSettings.cpp    settings files: save, load, check
//   OGLViewWidgetDesign.cpp      design mode
//   OGLViewWidgetInput.cpp       input: the relay from the view's surface, the handlers
//   OGLViewWidgetNavigation.cpp  navigation and picking
//   OGLViewWidgetPath.cpp        the camera path and its playback
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <string_view>
#include <vector>

#include "components/OGLCam.h"
#include "components/OGLCameraPath.h"
#include "components/OGLNavigation.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "components/widget/OGLViewWidgetInput.h"
#include "components/widget/OGLViewWidgetProperties.h"

// The names of the components in the widget's settings description.
inline constexpr std::string_view kViewName = "View";
inline constexpr std::string_view kCameraName = "Camera";
inline constexpr std::string_view kPathName = "Path";

// The root of a widget's settings description. The view is a control, which a
// plain component does not write among its children, so this root lists every
// component it owns.
class TOGLWidgetSettings : public TComponent {
  DECLARE_CLASS_INFO(TOGLWidgetSettings)

 public:
  using TComponent::TComponent;

  void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override {
    if (root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
};

// The widget's view: the widget makes its window when it is to show a frame
// (never in design mode), so a change before then asks for no window. Its
// context is the widget's to bind.
class TWidgetView final : public TOGLView {
 public:
  using TOGLView::TOGLView;
  void InvalidateView() override {
    if (HandleAllocated()) TOGLView::InvalidateView();
  }
  using TOGLView::MakeCurrent;
  using TOGLView::RCHandle;
};

// The NOTIFY signals: each property's value as last announced, and the
// signals of those that differ now.
class TPropertyAnnouncer {
 public:
  explicit TPropertyAnnouncer(OGLViewWidget& widget) : widget_(widget) {}

  // The values as they stand count as announced.
  void TakeShown();
  // Every property whose value differs from the one last announced.
  // Each returns true when a property that design mode shows changed.
  bool Announce();
  // Only the properties that show `part` of the view (for a setting of the
  // view's own, or one of the widget's: that setting's property).
  bool Announce(TViewPart part, std::string_view setting);

  // While above 0 nothing is announced: a load in progress, a widget that is going.
  int quiet = 0;

 private:
  template <class Shows>
  bool AnnounceWhere(Shows&& shows);

  OGLViewWidget& widget_;
  std::vector<QVariant> shown_;  // by the index of WidgetProperties()
};

// The widget's private part: its components, the state its jobs share, and
// the handlers of the view's events.
class OGLViewWidgetPrivate {
 public:
  explicit OGLViewWidgetPrivate(OGLViewWidget& widget);
  // Nothing is announced to a widget that is going.
  ~OGLViewWidgetPrivate() { ++announcer.quiet; }

  // The view gets its window and GL context once the widget is to show a
  // frame: never in design mode.
  void EnsureLive();
  // Design mode (OGLViewWidgetDesign.cpp).
  void SetDesigning(bool on);
  void Repaint();

  // The widget's end (OGLViewWidgetScene.cpp): at once, or, when the widget is
  // deleted inside one of the view's events, once the view's code has
  // returned.
  static void Finish(std::unique_ptr<OGLViewWidgetPrivate> d);

  // Runs `call`, which may emit a signal or call a hook whose slot or override
  // deletes the widget; false when the widget is gone after it, and then
  // nothing of the widget may be touched (this part lives on until the view
  // is done with it).
  template <class F>
  bool Guarded(F&& call) {
    const QPointer<OGLViewWidget> alive(&widget);
    ++in_events;
    call();
    --in_events;
    return !alive.isNull();
  }

  OGLViewWidget& widget;
  // Before the components, so that it outlives them.
  TPropertyAnnouncer announcer;
  TOGLWidgetSettings root{nullptr};
  TOGLCamera* camera = nullptr;    // owned by root
  TWidgetView* view = nullptr;     // owned by root, destroyed before the camera
  TOGLCameraPath* path = nullptr;  // owned by root, moves the camera
  // Fed by the widget's handlers, not by the view's own input; off until asked for.
  TOGLNavigation navigation{nullptr};
  TWidgetInputRelay input;
  bool designing = false;
  QString error;
  // How deep the program's code (signals, hooks) runs inside the widget's
  // handlers of the view's events: a delete there cannot take the view away.
  int in_events = 0;
  // How deep the frame's hooks run: the context is the frame's to unbind.
  int in_frame = 0;

  // The camera path's playback (OGLViewWidgetPath.cpp), on the view's
  // animation: after each frame the pose at the time elapsed.
  struct TPathPlayback {
    bool playing = false;
    // The last pose is set; the frame that shows it ends the playback.
    bool at_end = false;
    // The animation was started for the playback, and stops with it.
    bool owns_animation = false;
    QElapsedTimer clock;
  } playback;
  // The path's pose at `time`, its target the navigation's.
  void ApplyPathTime(double time);
  void AdvancePath();
  void StopPath();

  // The frame rate overlay (OGLViewWidgetOverlays.cpp): the swaps of the last second.
  void DrawFrameRate();
  void CountFrame();
  bool show_frame_rate = false;
  QElapsedTimer frame_clock;
  std::vector<qint64> frame_times;  // ms on frame_clock, the last second's

 private:
  void BindSceneLife();
  void ViewChanged(TObject* sender, TViewPart part, const char* setting);
  void TargetChanged(TObject* sender);
  void Paint(TObject* sender);
  void ContextCreated(TObject* sender);
  void ResizeScene(TObject* sender, int w, int h);
  void ContextAboutToBeDestroyed(TObject* sender);
  void FrameSwapped(TObject* sender);
  // Drops every tie to the widget, which is gone.
  void Orphan();
};
