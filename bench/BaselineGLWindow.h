// The bare QOpenGLWindow baseline: Qt's own GL window drawing the
// demonstration's frame with the same calls as the view. Each frame is Qt's
// whole paint path (bind, viewport, paintGL, swap); it is driven by a paint
// event sent to the window, since on Wayland a QOpenGLWindow inside a window
// container is never exposed and would never paint on its own.
#pragma once

#include <QOpenGLWindow>

class TBaselineGLWindow : public QOpenGLWindow {
 public:
  TBaselineGLWindow();
  // One frame through Qt's paint path; false when the window has no GL context.
  bool Frame();

 protected:
  void paintGL() override;
};
