// The view's surface format: multisampling and the swap interval join the
// pixel format the view describes, and what the platform gave is read back
// from the context.
#include <QOpenGLContext>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>

#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"

int TOGLView::DepthBits() const { return d_->depth_bits; }
void TOGLView::SetDepthBits(int value) { d_->depth_bits = TOGLViewPrivate::ClampedBits(value); }
int TOGLView::StencilBits() const { return d_->stencil_bits; }
void TOGLView::SetStencilBits(int value) { d_->stencil_bits = TOGLViewPrivate::ClampedBits(value); }
int TOGLView::AlphaBits() const { return d_->alpha_bits; }
void TOGLView::SetAlphaBits(int value) { d_->alpha_bits = TOGLViewPrivate::ClampedBits(value); }
int TOGLView::Samples() const { return d_->samples; }
void TOGLView::SetSamples(int value) { d_->samples = value > 0 ? value : 0; }
int TOGLView::SwapInterval() const { return d_->swap_interval; }
void TOGLView::SetSwapInterval(int value) { d_->swap_interval = value > 0 ? value : 0; }

void TOGLViewPrivate::AddSurfaceRequest(TPixelFormat& format, const TGLSurface& window_surface) const {
  // A colour-index format has no multisampled variant.
  if (format.PixelType == PFD_TYPE_RGBA) format.Surface.setSamples(samples > 0 ? samples : -1);
  // The highlight's stencil marks, when the program has no stencil of its own to draw with.
  if (highlight_stencil && stencil_bits == 0 && format.PixelType == PFD_TYPE_RGBA)
    format.Surface.setStencilBufferSize(8);
  // Where frames follow frame callbacks, the swap itself never waits.
  format.Surface.setSwapInterval(window_surface.FramesFollowCallbacks() ? 0 : swap_interval);
}

QSurfaceFormat TOGLView::SurfaceFormat() const {
  if (!RCHandle()) return QSurfaceFormat();
  QSurfaceFormat given = RCHandle().Get()->format();
  // The pacing asked for: by the swap, or by the frame callbacks.
  given.setSwapInterval(d_->swap_interval);
  return given;
}

void TOGLViewPrivate::CheckGivenFormat() {
  if (samples <= 0 || told_samples) return;
  const int given = std::max(q.RCHandle().Get()->format().samples(), 0);
  if (given >= samples) return;
  told_samples = true;
  qWarning("OGLView: %d samples per pixel asked for, the platform gives %d; drawing with %d", samples, given, given);
}
