// The widget's animation: the view's own, paced by the display.
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"

bool OGLViewWidget::animating() const { return view()->Animating(); }

void OGLViewWidget::setAnimating(bool value) {
  view()->SetAnimating(value);
  announceChanges();
}
