// The live side of a control's widget (internal to the controls library).
//
// A link owns the widget that shows a control, forwards the widget's input and
// geometry to the control, and carries the windowed control's paint requests:
// a request posts one event that the next turn of the event loop serves, and
// requests made before then merge into it. A window with its own native
// surface (CS_OWNDC) is painted only while that surface can show a frame
// (CanDraw); the surface becoming able to asks for a paint the same way.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QEvent;
class QWidget;
class QWindow;
class TControl;
class TWinControl;

class TWindowLink final : public QObject {
 public:
  // `windowed` is the control again when it is windowed, for the paint cycle.
  TWindowLink(TControl& control, TWinControl* windowed, std::unique_ptr<QWidget> widget);
  ~TWindowLink() override;

  QWidget* Widget() const;
  // The native surface of a CS_OWNDC window, when there is one.
  QWindow* Surface() const;
  void SetSurface(QWindow* surface);
  // Whether a frame drawn on the own surface now reaches the screen; true
  // for a window without one (Qt paints it).
  bool CanDraw() const;

  void RequestPaint();

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;

 private:
  void ForwardInput(QEvent* event);
  void WatchSurfaceParent();
  void ShowSurfaceAnew();

  TControl& control_;
  TWinControl* windowed_;
  QPointer<QWidget> widget_;
  QPointer<QWindow> surface_;
  // Wayland: the window whose surface the own surface's subsurface belongs to.
  QPointer<QWindow> surface_parent_;
  bool parent_was_hidden_ = false;
  bool paint_pending_ = false;
};
