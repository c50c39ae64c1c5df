// The widget's surface format: a QSurfaceFormat over the view's own request
// (buffer sizes, samples, swap interval), and the platform's answer.
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"

void OGLViewWidget::setFormat(const QSurfaceFormat& format) {
  TOGLView& v = *view();
  v.SetDepthBits(format.depthBufferSize());
  v.SetStencilBits(format.stencilBufferSize());
  v.SetAlphaBits(format.alphaBufferSize());
  v.SetSamples(format.samples());
  v.SetSwapInterval(format.swapInterval());
  announceChanges();
}

QSurfaceFormat OGLViewWidget::format() const {
  const TOGLView& v = *view();
  if (v.HasContext()) return v.SurfaceFormat();
  // Always desktop GL with the compatibility profile: the frame is fixed-function.
  QSurfaceFormat asked;
  asked.setRenderableType(QSurfaceFormat::OpenGL);
  asked.setProfile(QSurfaceFormat::CompatibilityProfile);
  asked.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  asked.setRedBufferSize(8);
  asked.setGreenBufferSize(8);
  asked.setBlueBufferSize(8);
  asked.setDepthBufferSize(v.DepthBits());
  asked.setStencilBufferSize(v.StencilBits());
  asked.setAlphaBufferSize(v.AlphaBits());
  asked.setSamples(v.Samples());
  asked.setSwapInterval(v.SwapInterval());
  return asked;
}

int OGLViewWidget::samples() const { return view()->Samples(); }
void OGLViewWidget::setSamples(int value) {
  view()->SetSamples(value);
  announceChanges();
}

int OGLViewWidget::swapInterval() const { return view()->SwapInterval(); }
void OGLViewWidget::setSwapInterval(int value) {
  view()->SetSwapInterval(value);
  announceChanges();
}
