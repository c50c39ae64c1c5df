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
class TGLSurface;
class TWinControl;

class TWindowLink final : public QObject {
 public:
  // Tells `control` what `widget` sees through the control's Input* hooks.
  TWindowLink(TControl& control, std::unique_ptr<QWidget> widget);
  ~TWindowLink() override;

  QWidget* Widget() const;
  // The GL surface of a CS_OWNDC window, when there is one. The link owns it
  // and drops it before the widget that contains its drawable.
  TGLSurface* Surface() const;
  void SetSurface(std::unique_ptr<TGLSurface> surface);
  // Whether a frame drawn on the own surface now reaches the screen (the
  // surface knows its platform's rule); true for a window without one (Qt
  // paints it).
  bool CanDraw() const;

  void RequestPaint();

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;

 private:
  void ForwardInput(QEvent* event);

  TControl& control_;
  // The control again when it is windowed, for the paint cycle.
  TWinControl* windowed_;
  QPointer<QWidget> widget_;
  std::unique_ptr<TGLSurface> surface_;
  // The surface's drawable, whose showing, exposure and size ask for paints.
  QPointer<QWindow> drawable_;
  bool paint_pending_ = false;
};
