#include <QOpenGLContext>
#include <QWindow>

#include "platform/gl/GLBinding.h"

TRenderingContext::TRenderingContext() = default;
TRenderingContext::~TRenderingContext() = default;
TRenderingContext::TRenderingContext(TRenderingContext&&) noexcept = default;
TRenderingContext& TRenderingContext::operator=(TRenderingContext&&) noexcept = default;

TRenderingContext TRenderingContext::Create(TDeviceContext dc, const TPixelFormat& format) {
  TRenderingContext rc;
  if (!dc || !dc->handle()) return rc;
  if (format.PixelType == PFD_TYPE_COLORINDEX) return rc;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(dc->format());
  if (context->create()) rc.context_ = std::move(context);
  return rc;
}

void TRenderingContext::Reset() {
  if (IsCurrent()) context_->doneCurrent();
  context_.reset();
}

bool TRenderingContext::MakeCurrent(TDeviceContext dc) const { return context_ && dc && context_->makeCurrent(dc); }

bool TRenderingContext::IsCurrent() const { return context_ && QOpenGLContext::currentContext() == context_.get(); }

void TRenderingContext::ReleaseCurrent() {
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}

void SwapBuffers(TDeviceContext dc) {
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (current && dc) current->swapBuffers(dc);
}
