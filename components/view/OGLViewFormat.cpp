// The view's surface format: multisampling and the swap interval join the
// pixel format the view describes, and what the platform gave is read back
// from the context.
#include <QOpenGLContext>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>

#include "components/OGLView.h"

void TOGLView::AddSurfaceRequest(TPixelFormat& format, const TGLSurface& surface) const {
  // A colour-index format has no multisampled variant.
  if (format.PixelType == PFD_TYPE_RGBA) format.Surface.setSamples(samples_ > 0 ? samples_ : -1);
  // Where frames follow frame callbacks, the swap itself never waits.
  format.Surface.setSwapInterval(surface.FramesFollowCallbacks() ? 0 : swap_interval_);
}

QSurfaceFormat TOGLView::SurfaceFormat() const {
  if (!RCHandle()) return QSurfaceFormat();
  QSurfaceFormat given = RCHandle().Get()->format();
  // The pacing asked for: by the swap, or by the frame callbacks.
  given.setSwapInterval(swap_interval_);
  return given;
}

void TOGLView::CheckGivenFormat() {
  if (samples_ <= 0 || told_samples_) return;
  const int given = std::max(RCHandle().Get()->format().samples(), 0);
  if (given >= samples_) return;
  told_samples_ = true;
  qWarning("OGLView: %d samples per pixel asked for, the platform gives %d; drawing with %d", samples_, given, given);
}
