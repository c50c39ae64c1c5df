/*
 * Draws the shared demo frame on a plain window; Initialise() must succeed before Frame(), which
 * relies on the context it left current.
 */
#include "bench/BaselineWindow.h"

#include <cmath>

#include "bench/DemoScene.h"

TBaselineWindow::TBaselineWindow() {
  setSurfaceType(QSurface::OpenGLSurface);
  setFormat(DemoViewFormat());
  resize(kDemoViewWidth, kDemoViewHeight);
}

TBaselineWindow::~TBaselineWindow() {
  // The context goes first, while the surface it is current on still exists.
  context_.reset();
  destroy();
}

bool TBaselineWindow::Initialise() {
  create();
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(format());
  return context_->create() && context_->makeCurrent(this);
}

void TBaselineWindow::Frame() {
  const qreal ratio = devicePixelRatio();
  DrawDemoFrame(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
  context_->swapBuffers(this);
}
