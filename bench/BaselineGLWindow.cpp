#include "bench/BaselineGLWindow.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPaintEvent>
#include <cmath>

#include "bench/DemoScene.h"

TBaselineGLWindow::TBaselineGLWindow() {
  // The view's format: desktop GL, compatibility profile, 8-8-8, depth 32, no vsync.
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(32);
  format.setSwapInterval(0);
  setFormat(format);
  resize(kDemoViewWidth, kDemoViewHeight);
}

bool TBaselineGLWindow::Frame() {
  QPaintEvent paint(QRect(QPoint(0, 0), size()));
  QCoreApplication::sendEvent(this, &paint);
  return isValid();
}

void TBaselineGLWindow::paintGL() {
  const qreal ratio = devicePixelRatio();
  DrawDemoFrame(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}
