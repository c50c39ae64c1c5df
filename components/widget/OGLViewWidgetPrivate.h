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
//   OGLViewWidgetMoves.cpp       camera moves: fit, standard views, history, gestures, touch
//   OGLViewWidgetModels.cpp      models: added, read off the GUI thread, their faces picked
#pragma once

#include <QKeyEvent>
#include <QNativeGestureEvent>
//   OGLViewWidgetPath.cpp        the camera path and its playback
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTouchEvent>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "components/OGLCam.h"
#include "components/OGLModel.h"
#include "components/OGLCameraPath.h"
#include "components/OGLNavigation.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "components/widget/OGLViewWidgetInput.h"
#include "components/widget/OGLViewWidgetProperties.h"
#include "components/widget/OGLViewWidgetSelection.h"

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
  ~OGLViewWidgetPrivate();

  // The view gets its window and GL context once the widget is to show a
  // frame: never in design mode.
  void EnsureLive();
  // Design mode (OGLViewWidgetDesign.cpp).
  void SetDesigning(bool on);
  void Repaint();

  // Selection (OGLViewWidgetSelection.cpp). Each of the mouse's takes the
  // event first; true when it was the selection's (a rubber band's).
  bool SelectionPress(const QMouseEvent& event);
  bool SelectionMove(const QMouseEvent& event);
  bool SelectionRelease(const QMouseEvent& event);
  // After the navigation saw the release: a click emits, and selects.
  void ClickIfNotDragged(const QMouseEvent& event);
  void HoverLeft();
  // A pick under the cursor at the next turn of the hover timer.
  void ScheduleHover();
  // After a swapped frame: a camera that moved under the resting cursor picks again.
  void HoverAfterFrame();
  // The selection as `next` and `faces` have it; false when the widget went in selectionChanged().
  bool Select(QList<QList<quint32>> next, QMap<int, QList<int>> faces);
  // The widget's id of the model the view names; -1 for a model of the program's own.
  int ModelId(const TOGLModel* model) const;
  // The face the picture shows at `at` (model id, face), if a face is what it shows there.
  std::optional<std::pair<int, int>> VisibleFaceAt(QPoint at);
  void ShowHighlight();
  // The view's surface asks for a stencil for the highlight while selection or hover is on.
  void AskHighlightStencil();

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
  TWidgetSelection selection;
  bool designing = false;
  QString error;
  // How deep the program's code (signals, hooks) runs inside the widget's
  // handlers of the view's events: a delete there cannot take the view away.
  int in_events = 0;
  // How deep the frame's hooks run: the context is the frame's to unbind.
  int in_frame = 0;

  // Camera moves (OGLViewWidgetMoves.cpp). Positions are in the widget's
  // logical pixels; each returns whether it used the event.
  bool NativeGesture(const QNativeGestureEvent& event, QPointF offset);
  bool Touch(const QTouchEvent& event, QPointF offset);
  // Either of the two above by the event's type, accepting what it used:
  // from the widget itself and relayed from the view's own window alike.
  bool GestureOrTouch(QEvent& event, QPointF offset);
  bool NumberPadKey(const QKeyEvent& event);
  // A left press on an axis's end of the axes gizmo: the standard view from that axis.
  bool GizmoPress(const QMouseEvent& event);
  // Two fingers on a touch screen: their spread and centre at the last update.
  int touch_fingers = 0;
  double touch_spread = 0.0;
  QPointF touch_centre;
  // --- Models (OGLViewWidgetModels.cpp). After the view, so they go first.
  struct TWidgetModel {
    int id = 0;
    std::unique_ptr<TOGLModel> model;
  };
  // Takes a model that holds a file: drawn by the view, in the bounding sphere; its id.
  int KeepModel(std::unique_ptr<TOGLModel> model);
  void UpdateModelsSphere();
  std::vector<TWidgetModel> models;
  int next_model_id = 1;
  TOGLSphere models_sphere;
  // The cancel flags of the reads under way: a widget that goes stops them.
  std::vector<std::weak_ptr<std::atomic<bool>>> loads;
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
  void HistoryChanged(TObject* sender);
  void Paint(TObject* sender);
  void ContextCreated(TObject* sender);
  void ResizeScene(TObject* sender, int w, int h);
  void ContextAboutToBeDestroyed(TObject* sender);
  void FrameSwapped(TObject* sender);
  // Drops every tie to the widget, which is gone.
  void Orphan();
};
