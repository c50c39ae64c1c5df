/*
 * Draws the shared demo frame through QOpenGLWindow, with Frame() sending a paint event that
 * reaches paintGL() before it returns.
 */
#include "bench/BaselineGLWindow.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPaintEvent>
#include <cmath>

#include "bench/DemoScene.h"

TBaselineGLWindow::TBaselineGLWindow() {
  setFormat(DemoViewFormat());
  resize(kDemoViewWidth, kDemoViewHeight);
}

bool TBaselineGLWindow::Frame() {
  QPaintEvent paint(QRect(QPoint(0, 0), size()));
  QCoreApplication::sendEvent(this, &paint);
  return isValid();
}

void TBaselineGLWindow::paintGL() {
  const qreal ratio = devicePixelRatio();
  // GL takes device pixels: 489 x 313 at a ratio of 1.5 rounds to 734 x 470.
  DrawDemoFrame(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}
