// The widget's input (internal). Qt delivers the pointer, the wheel and, when
// it has the keyboard, the keys to the view's own surface, a native window
// covering the widget. The relay sends each of them on to the widget, in the
// widget's coordinates, so that its handlers and its event filters see them
// as on any widget; a press gives the widget the focus as its policy says.
#pragma once

#include <QObject>
#include <QPointer>

class OGLViewWidget;
class QWidget;
class QWindow;

class TWidgetInputRelay final : public QObject {
 public:
  explicit TWidgetInputRelay(OGLViewWidget& widget) : widget_(widget) {}
  ~TWidgetInputRelay() override;

  // `surface` lies in `container`, a child of the widget.
  void Watch(QWindow* surface, QWidget* container);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OGLViewWidget& widget_;
  QPointer<QWindow> surface_;
  QPointer<QWidget> container_;
};
