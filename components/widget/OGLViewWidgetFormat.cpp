// The widget's surface format: a QSurfaceFormat over the view's own request
// (buffer sizes, samples, swap interval), and the platform's answer.
#include <QPointer>

#include "components/widget/OGLViewWidgetPrivate.h"

namespace {

// What a new view asks for, where a QSurfaceFormat leaves a size at -1, Qt's
// "the default".
struct TDefaultBuffers {
  int depth;
  int stencil;
  int alpha;
};

const TDefaultBuffers& ViewDefaults() {
  static const TDefaultBuffers defaults = [] {
    const TOGLView fresh(nullptr);
    return TDefaultBuffers{fresh.DepthBits(), fresh.StencilBits(), fresh.AlphaBits()};
  }();
  return defaults;
}

int OrDefault(int bits, int default_bits) { return bits < 0 ? default_bits : bits; }

}  // namespace

void OGLViewWidget::setFormat(const QSurfaceFormat& format) {
  TOGLView& v = *view();
  const TDefaultBuffers& defaults = ViewDefaults();
  v.SetDepthBits(OrDefault(format.depthBufferSize(), defaults.depth));
  v.SetStencilBits(OrDefault(format.stencilBufferSize(), defaults.stencil));
  v.SetAlphaBits(OrDefault(format.alphaBufferSize(), defaults.alpha));
  v.SetSamples(format.samples());
  v.SetSwapInterval(format.swapInterval());
  // A slot of the first signal may delete the widget.
  const QPointer<OGLViewWidget> alive(this);
  d_->announcer.Announce(TViewPart::Setting, "Samples");
  if (alive) d_->announcer.Announce(TViewPart::Setting, "SwapInterval");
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
  d_->announcer.Announce(TViewPart::Setting, "Samples");
}

int OGLViewWidget::swapInterval() const { return view()->SwapInterval(); }
void OGLViewWidget::setSwapInterval(int value) {
  view()->SetSwapInterval(value);
  d_->announcer.Announce(TViewPart::Setting, "SwapInterval");
}
