// The bare baseline: a plain QWindow with its own QOpenGLContext, drawing the
// demonstration's frame with the context kept current between frames.
#pragma once

#include <QOpenGLContext>
#include <QWindow>
#include <memory>

class TBaselineWindow : public QWindow {
 public:
  TBaselineWindow();
  ~TBaselineWindow() override;

  // Creates the context on the realised surface; false when GL is not to be had.
  bool Initialise();
  // One frame: draw and swap.
  void Frame();

 private:
  std::unique_ptr<QOpenGLContext> context_;
};
