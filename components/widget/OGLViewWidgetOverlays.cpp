// The widget's overlays: the view's, drawn over the scene after paintScene.
#include "components/widget/OGLViewWidgetPrivate.h"

bool OGLViewWidget::axesGizmo() const { return d_->view->AxesGizmo(); }
void OGLViewWidget::setAxesGizmo(bool value) { d_->view->SetAxesGizmo(value); }
