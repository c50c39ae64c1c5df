// The live side of a control's widget (internal to the controls library).
//
// A link owns the widget that shows a control, forwards the widget's input and
// geometry to the control through the control's TWindowInput (it knows no
// control class), and carries the windowed control's paint requests:
// a request posts one event that the next turn of the event loop serves, and
// requests made before then merge into it. A window with its own native
// surface (CS_OWNDC) is painted only while that surface can show a frame
// (CanDraw); the surface becoming able to asks for a paint the same way.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/controls/WindowInput.h"

class QEvent;
class QWidget;
class QWindow;
class TGLSurface;

class TWindowLink final : public QObject {
 public:
  // Tells `input` what `widget` sees.
  TWindowLink(std::unique_ptr<TWindowInput> input, std::unique_ptr<QWidget> widget);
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
  // A press on the own surface takes the focus as a press on a widget does.
  void TakeFocusOnPress();

  std::unique_ptr<TWindowInput> input_;
  QPointer<QWidget> widget_;
  std::unique_ptr<TGLSurface> surface_;
  // The surface's drawable, whose showing, exposure and size ask for paints.
  QPointer<QWindow> drawable_;
  bool paint_pending_ = false;
};
