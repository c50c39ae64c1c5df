// Frame capture: a frame read back from the back buffer before its swap.
//
// Neither a widget grab nor the offscreen platform sees what GL drew, so the
// view reads its own pixels. Normal frames skip this: RenderFrame reads only
// while CaptureFrame waits for its picture.
#include <GL/gl.h>

#include <QOpenGLContext>
#include <QWindow>
#include <cmath>
#include <optional>

#include "components/OGLView.h"
#include "components/figure/FramebufferApi.h"
#include "components/view/OGLViewPrivate.h"

namespace {

// While it lives, reads come from a single-sampled copy of a multisampled
// drawable: a read of the drawable itself gets one sample per pixel, not the
// blend the swap shows. The entry points come from whichever context is
// current (Qt's, or the surfaceless one, which Qt does not know of).
class TResolvedRead {
 public:
  TResolvedRead(int width, int height) {
    GLint sample_buffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
    if (sample_buffers == 0) return;
    api_ = TFramebufferApi::Resolve(nullptr);
    if (!api_ || !api_->SeparateReadAndDraw()) {
      api_.reset();
      return;
    }
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    drawable_ = context ? context->defaultFramebufferObject() : 0;
    api_->GenRenderbuffers(1, &color_);
    api_->BindRenderbuffer(GL_RENDERBUFFER, color_);
    api_->RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    api_->GenFramebuffers(1, &copy_);
    api_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_);
    api_->FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    api_->BindFramebuffer(GL_READ_FRAMEBUFFER, drawable_);
    glReadBuffer(GL_BACK);
    api_->BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    api_->BindFramebuffer(GL_READ_FRAMEBUFFER, copy_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
  }
  ~TResolvedRead() {
    if (!api_) return;
    api_->BindFramebuffer(GL_FRAMEBUFFER, drawable_);
    api_->DeleteFramebuffers(1, &copy_);
    api_->DeleteRenderbuffers(1, &color_);
    glReadBuffer(GL_BACK);
  }
  TResolvedRead(const TResolvedRead&) = delete;
  TResolvedRead& operator=(const TResolvedRead&) = delete;

 private:
  std::optional<TFramebufferApi> api_;
  GLuint drawable_ = 0;
  GLuint copy_ = 0;
  GLuint color_ = 0;
};

}  // namespace

QImage TOGLView::CaptureFrame() {
  // Inside a frame another would be drawn over this one's half-drawn buffers.
  if (d_->RefusedInFrame("CaptureFrame")) return QImage();
  // A window not yet shown has had no size from its container: give the
  // surface the client size the frame is drawn for.
  const QSize client(ClientWidth(), ClientHeight());
  if (DCHandle() && DCHandle()->size() != client) DCHandle()->resize(client);
  QImage frame;
  // Gone with `frame`, however the frame ends.
  struct TCaptureScope {
    TOGLViewPrivate& d;
    QImage* const outer;
    ~TCaptureScope() { d.capture = outer; }
  } scope{*d_, d_->capture};
  d_->capture = &frame;
  PaintView();
  return frame;
}

void TOGLViewPrivate::ReadCapture() {
  // The whole drawable, in device pixels.
  const TDeviceContext drawable = q.DCHandle();
  const qreal ratio = drawable->devicePixelRatio();
  const int width = static_cast<int>(std::lround(drawable->width() * ratio));
  const int height = static_cast<int>(std::lround(drawable->height() * ratio));
  if (width <= 0 || height <= 0) return;

  // Read as RGBA, taken as RGBX: the screen shows no alpha, so neither does the picture.
  QImage image(width, height, QImage::Format_RGBX8888);
  // A drawable too large to hold gives a null image with no pixels to read into.
  if (image.isNull()) return;
  // OnPaint may have changed how pixels are packed or which buffer is read.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // QImage lines are 32-bit aligned, as RGBA lines always are
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
  glReadBuffer(GL_BACK);
  {
    const TResolvedRead resolved(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  }
  glPopAttrib();
  glPopClientAttrib();

  // GL counts rows from the bottom.
  *capture = image.mirrored().convertToFormat(QImage::Format_RGB32);
  capture->setDevicePixelRatio(ratio);
}
