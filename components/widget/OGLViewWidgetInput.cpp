// The widget's input: the relay from the view's surface, and the handlers
// whose base implementations do the navigation.
#include "components/widget/OGLViewWidgetInput.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "components/widget/OGLViewWidgetPrivate.h"
#include "platform/controls/QtInput.h"

TWidgetInputRelay::~TWidgetInputRelay() {
  if (surface_) surface_->removeEventFilter(this);
}

void TWidgetInputRelay::Watch(QWindow* surface, QWidget* container) {
  if (surface_) surface_->removeEventFilter(this);
  surface_ = surface;
  container_ = container;
  if (surface_) surface_->installEventFilter(this);
}

bool TWidgetInputRelay::eventFilter(QObject* watched, QEvent* event) {
  if (watched != surface_) return false;
  // Where the surface's point is in the widget.
  const QPointF offset = container_ ? QPointF(container_->mapTo(&widget_, QPoint(0, 0))) : QPointF();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto& e = static_cast<const QMouseEvent&>(*event);
      if (event->type() == QEvent::MouseButtonPress && (widget_.focusPolicy() & Qt::ClickFocus))
        widget_.setFocus(Qt::MouseFocusReason);
      QMouseEvent relayed(e.type(), e.position() + offset, e.scenePosition(), e.globalPosition(), e.button(),
                          e.buttons(), e.modifiers(), e.pointingDevice());
      relayed.setTimestamp(e.timestamp());
      QCoreApplication::sendEvent(&widget_, &relayed);
      break;
    }
    case QEvent::Wheel: {
      const auto& e = static_cast<const QWheelEvent&>(*event);
      QWheelEvent relayed(e.position() + offset, e.globalPosition(), e.pixelDelta(), e.angleDelta(), e.buttons(),
                          e.modifiers(), e.phase(), e.inverted(), e.source(), e.pointingDevice());
      relayed.setTimestamp(e.timestamp());
      QCoreApplication::sendEvent(&widget_, &relayed);
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& e = static_cast<const QKeyEvent&>(*event);
      QKeyEvent relayed(e.type(), e.key(), e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(), e.nativeModifiers(),
                        e.text(), e.isAutoRepeat(), static_cast<quint16>(e.count()), e.device());
      QCoreApplication::sendEvent(&widget_, &relayed);
      break;
    }
    case QEvent::Enter: {
      const auto& e = static_cast<const QEnterEvent&>(*event);
      QEnterEvent relayed(e.position() + offset, e.scenePosition(), e.globalPosition(), e.pointingDevice());
      QCoreApplication::sendEvent(&widget_, &relayed);
      break;
    }
    case QEvent::Leave: {
      QEvent relayed(QEvent::Leave);
      QCoreApplication::sendEvent(&widget_, &relayed);
      break;
    }
    default: break;
  }
  // The view's own input (its published events) sees them as well.
  return false;
}

// --- Handlers: the base implementations navigate when navigation is on.

void OGLViewWidget::mousePressEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  const QPoint p = event->position().toPoint();
  if (button && d_->navigation.MouseDown(*button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void OGLViewWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (d_->navigation.MouseMove(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void OGLViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  const QPoint p = event->position().toPoint();
  if (button && d_->navigation.MouseUp(*button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void OGLViewWidget::wheelEvent(QWheelEvent* event) {
  if (d_->navigation.MouseWheel(ShiftOf(event->modifiers(), event->buttons()), event->angleDelta().y(),
                                event->pixelDelta().y())) {
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
}

void OGLViewWidget::keyPressEvent(QKeyEvent* event) {
  if (d_->navigation.KeyDown(event->key(), ShiftOf(event->modifiers(), {}))) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void OGLViewWidget::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }

void OGLViewWidget::focusOutEvent(QFocusEvent* event) {
  // A drag does not outlive the focus: its release may go elsewhere.
  d_->navigation.CancelDrag();
  QWidget::focusOutEvent(event);
}

void OGLViewWidget::hideEvent(QHideEvent* event) {
  d_->navigation.CancelDrag();
  QWidget::hideEvent(event);
}

// --- Reserved: each does what QWidget's does, until the widget handles more.

bool OGLViewWidget::event(QEvent* event) {
  // Any press takes the camera back from a playing path, whatever a subclass's handlers do.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) d_->StopPath();
  return QWidget::event(event);
}
void OGLViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { QWidget::mouseDoubleClickEvent(event); }
void OGLViewWidget::enterEvent(QEnterEvent* event) { QWidget::enterEvent(event); }
void OGLViewWidget::leaveEvent(QEvent* event) { QWidget::leaveEvent(event); }
void OGLViewWidget::focusInEvent(QFocusEvent* event) { QWidget::focusInEvent(event); }
void OGLViewWidget::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
