// The inside of OGLViewWidget, shared by the files of its jobs (internal):
//   OGLViewWidget.cpp          the Qt face: properties, events, the frame
//   OGLViewWidgetNotify.cpp    the NOTIFY signals, from the view's change event
//   OGLViewWidgetSettings.cpp  settings files: save, load, check
//   OGLViewWidgetDesign.cpp    design mode
//   OGLViewWidgetInput.cpp     input: the relay from the view's surface, the handlers
//   OGLViewWidgetNavigation.cpp  navigation and picking
#pragma once

#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <string_view>
#include <vector>

#include "components/OGLCam.h"
#include "components/OGLNavigation.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "components/widget/OGLViewWidgetInput.h"

// The names of the components in the widget's settings description.
inline constexpr std::string_view kViewName = "View";
inline constexpr std::string_view kCameraName = "Camera";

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
// (never in design mode), so a change before then asks for no window.
class TWidgetView final : public TOGLView {
 public:
  using TOGLView::TOGLView;
  void InvalidateView() override {
    if (HandleAllocated()) TOGLView::InvalidateView();
  }
};

// The NOTIFY signals: each property's value as last announced, and the
// signals of those that differ now.
class TPropertyAnnouncer {
 public:
  explicit TPropertyAnnouncer(OGLViewWidget& widget) : widget_(widget) {}

  // The values as they stand count as announced.
  void TakeShown() { shown_ = Values(); }
  // Every property whose value differs from the one last announced; true when one did.
  bool Announce();
  // Only the properties that show `part` of the view (for a setting of the
  // view's own: that setting's property).
  bool Announce(TViewPart part, const char* setting);

  QVariantList Values() const {
    const QMetaObject& meta = OGLViewWidget::staticMetaObject;
    QVariantList values;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) values.append(meta.property(i).read(&widget_));
    return values;
  }

  void Restore(const QVariantList& values) {
    const QMetaObject& meta = OGLViewWidget::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
      meta.property(i).write(&widget_, values[i - meta.propertyOffset()]);
  }

  // While above 0 nothing is announced: a load in progress, a widget that is going.
  int quiet = 0;

 private:
  bool Announce(const std::vector<int>& properties);
  bool AnnounceProperty(int index);

  OGLViewWidget& widget_;
  QVariantList shown_;
};

// What the widget is made of: its components and the state its jobs share.
struct TOGLViewWidgetParts {
  explicit TOGLViewWidgetParts(OGLViewWidget& widget);
  // Nothing is announced to a widget that is going.
  ~TOGLViewWidgetParts() { ++announcer.quiet; }

  // The view gets its window and GL context once the widget is to show a
  // frame: never in design mode.
  void EnsureLive();
  // Design mode (OGLViewWidgetDesign.cpp).
  void SetDesigning(bool on);
  void Repaint();

  OGLViewWidget& widget;
  // Before the components, so that it outlives them.
  TPropertyAnnouncer announcer;
  TOGLWidgetSettings root{nullptr};
  TOGLCamera* camera = nullptr;  // owned by root
  TWidgetView* view = nullptr;   // owned by root, destroyed before the camera
  // Fed by the widget's handlers, not by the view's own input; off until asked for.
  TOGLNavigation navigation{nullptr};
  TWidgetInputRelay input;
  bool designing = false;
  QString error;

 private:
  void ViewChanged(TObject* sender, TViewPart part, const char* setting);
  void Paint(TObject* sender);
  void TargetChanged(TObject* sender);
};
