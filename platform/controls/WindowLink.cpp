#include "platform/controls/WindowLink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "platform/controls/QtInput.h"
#include "platform/gl/Surface.h"

namespace {
// Qt hands out the number at run time, so it differs from other registered event types.
const QEvent::Type kPaintRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

TShiftState ShiftOf(const QMouseEvent& e) {
  TShiftState s = ShiftOf(e.modifiers(), e.buttons());
  if (e.type() == QEvent::MouseButtonDblClick) s |= ssDouble;
  return s;
}

}  // namespace

TWindowLink::TWindowLink(std::unique_ptr<TWindowInput> input, std::unique_ptr<QWidget> widget)
    : input_(std::move(input)), widget_(widget.release()) {
  widget_->installEventFilter(this);
}

TWindowLink::~TWindowLink() {
  // Stop forwarding first: the dying widget still sends events.
  if (drawable_) drawable_->removeEventFilter(this);
  // The surface's context and palette go before the window they were made for.
  surface_.reset();
  // The QPointer is null if a parent widget has already deleted this one, which prevents a second
  // delete.
  if (widget_) {
    widget_->removeEventFilter(this);
    delete widget_.data();
  }
}

QWidget* TWindowLink::Widget() const { return widget_; }
TGLSurface* TWindowLink::Surface() const { return surface_.get(); }

void TWindowLink::SetSurface(std::unique_ptr<TGLSurface> surface) {
  surface_ = std::move(surface);
  drawable_ = surface_ ? surface_->Drawable() : nullptr;
  // The drawable is a separate QWindow whose events do not pass the widget's filter, so it needs
  // the filter too.
  if (drawable_) drawable_->installEventFilter(this);
}

bool TWindowLink::CanDraw() const { return !surface_ || surface_->CanDraw(); }

void TWindowLink::RequestPaint() {
  if (paint_pending_) return;
  paint_pending_ = true;
  QCoreApplication::postEvent(this, new QEvent(kPaintRequest));
}

bool TWindowLink::event(QEvent* event) {
  if (event->type() != kPaintRequest) return QObject::event(event);
  // Cleared before Paint(), so a request made while painting posts a new event and is not lost.
  paint_pending_ = false;
  // An own surface that is not on screen has nothing to show; it asks again
  // once it can.
  if (CanDraw()) input_->Paint();
  return true;
}

bool TWindowLink::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Expose:
      if (watched == drawable_ && CanDraw()) RequestPaint();
      break;
    case QEvent::Resize:
      if (watched == drawable_) RequestPaint();
      [[fallthrough]];
    case QEvent::Move:
      if (watched == widget_) input_->GeometryChanged();
      break;
    case QEvent::Paint:
      // A plain window painted by Qt (shown, uncovered): the paint cycle runs inside it.
      if (watched == widget_ && !surface_) input_->Paint();
      break;
    // The control's focus is its widget's: a container's drawable may be told
    // of a focus of its own, which is no second one.
    case QEvent::FocusIn:
      if (watched != widget_) break;
      input_->Focus(true);
      // A container would pass the focus on to its drawable, which takes none.
      if (drawable_) return true;
      break;
    case QEvent::FocusOut:
      if (watched == widget_) input_->Focus(false);
      break;
    case QEvent::MouseButtonPress:
      if (watched == drawable_) TakeFocusOnPress();
      [[fallthrough]];
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: ForwardInput(event); break;
    case QEvent::Wheel: {
      const auto& e = static_cast<const QWheelEvent&>(*event);
      const QPoint p = e.position().toPoint();
      input_->MouseWheel(ShiftOf(e.modifiers(), e.buttons()), e.angleDelta().y(), e.pixelDelta().y(), p.x(), p.y());
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& e = static_cast<const QKeyEvent&>(*event);
      const TShiftState shift = ShiftOf(e.modifiers(), Qt::NoButton);
      if (event->type() == QEvent::KeyPress) {
        input_->KeyDown(e.key(), shift);
      } else {
        input_->KeyUp(e.key(), shift);
      }
      break;
    }
    default: break;
  }
  return false;
}

// Qt activates a widget's window on a click, and gives the widget the focus
// by its policy; a native surface inside a container gets neither (the
// widget's surface takes no focus at all), so where no window manager
// activates windows on a click (X11 with none), a view could never take the
// keyboard. Its press asks for both, as a widget's would.
void TWindowLink::TakeFocusOnPress() {
  if (!widget_) return;
  QWidget* top = widget_->window();
  if (!top->isActiveWindow()) top->activateWindow();
  // The container's focus proxy, if any, is the one that takes it.
  if (widget_->focusPolicy() & Qt::ClickFocus) widget_->setFocus(Qt::MouseFocusReason);
}

void TWindowLink::ForwardInput(QEvent* event) {
  const auto& e = static_cast<const QMouseEvent&>(*event);
  const QPoint p = e.position().toPoint();
  const TShiftState shift = ShiftOf(e);
  // Empty for a plain move, which is why MouseMove is forwarded without looking at it.
  const std::optional<TMouseButton> button = ButtonOf(e.button());
  switch (event->type()) {
    case QEvent::MouseMove: input_->MouseMove(shift, p.x(), p.y()); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (!button) break;
      input_->MouseDown(*button, shift, p.x(), p.y());
      // A left double click normally reaches the control as MouseDown, MouseUp, Click, MouseDown
      // with ssDouble, DblClick, MouseUp, Click.
      if (event->type() == QEvent::MouseButtonDblClick && button == TMouseButton::mbLeft) input_->DblClick();
      break;
    case QEvent::MouseButtonRelease:
      if (button) {
        input_->MouseUp(*button, shift, p.x(), p.y());
        // A click is a left press and release inside the control.
        const QSize size = widget_ ? widget_->size() : QSize();
        // In a widget 100 pixels wide, x from 0 to 99 counts as inside; releasing at 100 gives
        // MouseUp() but no Click().
        if (button == TMouseButton::mbLeft && QRect(QPoint(0, 0), size).contains(p)) input_->Click();
      }
      break;
    default: break;
  }
}
