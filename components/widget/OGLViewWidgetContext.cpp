// The view's context on the widget, as Qt's own GL widgets have it: bound
// and unbound by the program outside the frame, for GL work of its own.
#include <QOpenGLContext>

#include "components/widget/OGLViewWidgetPrivate.h"

void OGLViewWidget::makeCurrent() { d_->view->MakeCurrent(true); }

void OGLViewWidget::doneCurrent() {
  // Inside the frame the context is the frame's: unbinding it would lose it.
  if (d_->in_frame > 0) return;
  if (d_->view->IsCurrent()) d_->view->MakeCurrent(false);
}

QOpenGLContext* OGLViewWidget::context() const { return d_->view->RCHandle().Get(); }
