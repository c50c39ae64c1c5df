// The widget's animation: the view's own, paced by the display.
#include "components/widget/OGLViewWidgetPrivate.h"

bool OGLViewWidget::animating() const { return view()->Animating(); }

void OGLViewWidget::setAnimating(bool value) {
  view()->SetAnimating(value);
  d_->announcer.Announce(TViewPart::Setting, "Animating");
}
