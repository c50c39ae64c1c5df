// The widget's animation: the view's own, paced by the display. A playing
// camera path runs on it too, without showing in `animating`.
#include "components/widget/OGLViewWidgetPrivate.h"

bool OGLViewWidget::animating() const { return view()->Animating() && !d_->playback.owns_animation; }

void OGLViewWidget::setAnimating(bool value) {
  if (d_->playback.playing) {
    // The playback keeps the frames coming until it ends; then they stop.
    d_->playback.owns_animation = !value;
  } else {
    view()->SetAnimating(value);
  }
  d_->announcer.Announce(TViewPart::Setting, "Animating");
}
