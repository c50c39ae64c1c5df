// The widget in design mode (Qt Designer's form editor): no window, no GL
// context, no paintScene; the widget shows its background colour only.
#include <QPainter>

#include "components/widget/OGLViewWidgetPrivate.h"

void OGLViewWidgetPrivate::SetDesigning(bool on) {
  // The window goes while the view is still out of design mode, so that it
  // releases its context with it.
  if (on) view->DestroyHandle();
  designing = on;
  view->SetDesigning(on);
  if (!on && widget.isVisible()) EnsureLive();
  widget.QWidget::update();
}

bool OGLViewWidget::isDesignMode() const { return d_->designing; }
void OGLViewWidget::setDesignMode(bool on) {
  if (on != d_->designing) d_->SetDesigning(on);
}

void OGLViewWidget::paintEvent(QPaintEvent* /*event*/) {
  // Outside design mode the view's own window covers the widget, and a paint
  // of the widget (QWidget::update(), repaint()) asks it for a frame.
  if (!d_->designing) {
    d_->Repaint();
    return;
  }
  QPainter(this).fillRect(rect(), backgroundColor());
}
