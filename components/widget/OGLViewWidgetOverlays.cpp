// The widget's overlays: the view's, drawn over the scene after paintScene.
#include "components/widget/OGLViewWidgetPrivate.h"

bool OGLViewWidget::axesGizmo() const { return d_->view->AxesGizmo(); }
void OGLViewWidget::setAxesGizmo(bool value) { d_->view->SetAxesGizmo(value); }

void OGLViewWidget::drawText(QPointF pos, const QString& text) { d_->view->DrawText(pos, text); }
