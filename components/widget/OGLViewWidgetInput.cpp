// The widget's input: the relay from the view's surface, and the handlers
// whose base implementations do the navigation.
#include "components/widget/OGLViewWidgetInput.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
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
    case QEvent::NativeGesture:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      // The widget's part handles them in place: a gesture event has no public copy.
      if (widget_.d_->GestureOrTouch(*event, offset)) return true;
      break;
    default: break;
  }
  // The view's own input (its published events) sees them as well.
  return false;
}

// --- Handlers: the base implementations navigate when navigation is on.

void OGLViewWidget::mousePressEvent(QMouseEvent* event) {
  if (d_->GizmoPress(*event) || d_->SelectionPress(*event)) {
    event->accept();
    return;
  }
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  const QPoint p = event->position().toPoint();
  if (button && d_->navigation.MouseDown(*button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void OGLViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (d_->SelectionMove(*event)) {
    event->accept();
    return;
  }
  const QPoint p = event->position().toPoint();
  if (d_->navigation.MouseMove(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void OGLViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (d_->SelectionRelease(*event)) {
    event->accept();
    return;
  }
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  const QPoint p = event->position().toPoint();
  const bool navigated = button &&
                         d_->navigation.MouseUp(*button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  // Last: its signals may take the widget away.
  event->setAccepted(navigated);
  if (!navigated) QWidget::mouseReleaseEvent(event);
  d_->ClickIfNotDragged(*event);
}

void OGLViewWidget::wheelEvent(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  if (d_->navigation.MouseWheelAt(ShiftOf(event->modifiers(), event->buttons()), event->angleDelta().y(),
                                  event->pixelDelta().y(), p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
}

void OGLViewWidget::keyPressEvent(QKeyEvent* event) {
  if (d_->NumberPadKey(*event)) {
    event->accept();
    return;
  }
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

// The touchpad's gestures and the touch screen, sent to the widget itself.
bool OGLViewWidget::event(QEvent* event) {
  // Any press takes the camera back from a playing path, whatever a subclass's handlers do.
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::TouchBegin) d_->StopPath();
  switch (type) {
    // Only these: QWidget's destructor still sends events, after the private part is gone.
    case QEvent::NativeGesture:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      if (d_->GestureOrTouch(*event, QPointF())) return true;
      break;
    default: break;
  }
  return QWidget::event(event);
}

// A left double click recentres on the drawn point under it.
void OGLViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && d_->navigation.Enabled() && d_->navigation.RecentreAt(p.x(), p.y())) {
    event->accept();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

// --- Reserved: each does what QWidget's does, until the widget handles more.

void OGLViewWidget::enterEvent(QEnterEvent* event) { QWidget::enterEvent(event); }
void OGLViewWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  d_->HoverLeft();  // last: its signal may take the widget away
}
void OGLViewWidget::focusInEvent(QFocusEvent* event) { QWidget::focusInEvent(event); }
void OGLViewWidget::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
