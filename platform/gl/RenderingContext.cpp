/*
 * Holds one GL context, Qt's own or a TEglContext, behind a single QOpenGLContext pointer. Binding
 * and the current check tell the two kinds apart by dynamic_cast, because Qt's record of the
 * current context never names a surfaceless one. Releasing covers both kinds, whichever object
 * holds them.
 */
#include <QOpenGLContext>
#include <QWindow>

#include "platform/gl/EglContext.h"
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
  // Takes the format the window was realised with, so context and surface agree; `format` serves
  // only the colour-index check above.
  context->setFormat(dc->format());
  if (context->create()) rc.context_ = std::move(context);
  return rc;
}

TRenderingContext TRenderingContext::CreateSurfaceless(TDeviceContext dc, const TPixelFormat& format) {
  TRenderingContext rc;
  if (!dc || !dc->handle()) return rc;
  if (format.PixelType == PFD_TYPE_COLORINDEX) return rc;
  // What was asked: a platform without GL keeps no format for the window.
  rc.context_ = TEglContext::Create(format.Surface);
  return rc;
}

void TRenderingContext::Reset() {
  // Unbinds only when this context is the current one, so dropping it leaves another context's
  // binding alone.
  if (IsCurrent()) ReleaseCurrent();
  context_.reset();
}

bool TRenderingContext::MakeCurrent(TDeviceContext dc) const {
  if (!context_ || !dc) return false;
  if (auto* surfaceless = dynamic_cast<TEglContext*>(context_.get())) return surfaceless->MakeCurrent(*dc);
  return context_->makeCurrent(dc);
}

bool TRenderingContext::IsCurrent() const {
  if (!context_) return false;
  if (const auto* surfaceless = dynamic_cast<const TEglContext*>(context_.get())) return surfaceless->IsCurrent();
  return QOpenGLContext::currentContext() == context_.get();
}

void TRenderingContext::ReleaseCurrent() {
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
  TEglContext::ReleaseCurrent();
}

void SwapBuffers(TDeviceContext dc) {
  // Qt does not know a surfaceless context, so with only such a one bound there is nothing to
  // swap.
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (current && dc) current->swapBuffers(dc);
}
