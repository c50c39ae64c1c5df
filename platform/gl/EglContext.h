// A GL context of Mesa's surfaceless EGL platform (internal to platform_gl):
// drawing with no display at all, into a pbuffer the size of the window it is
// bound to.
//
// It is held where a TRenderingContext holds Qt's context, as a QOpenGLContext
// that Qt never creates, so the rendering context keeps its one pointer (its
// size is part of the library's ABI). Qt's offscreen platform cannot wrap a
// native EGL context, so Qt never knows that this one is current.
#pragma once

#include <EGL/egl.h>

#include <QOpenGLContext>
#include <QSize>
#include <memory>
#include <string>

class QWindow;

class TEglContext final : public QOpenGLContext {
 public:
  // A context for `requested` (colour, alpha, depth, stencil, samples), the
  // compatibility profile of desktop GL; null when EGL cannot make one.
  static std::unique_ptr<TEglContext> Create(const QSurfaceFormat& requested);
  ~TEglContext() override;

  // Binds the context on this thread to a pbuffer of `window`'s size in
  // device pixels, made anew when that size changed; false when EGL cannot
  // (a size beyond what the driver offers, for one).
  bool MakeCurrent(const QWindow& window);
  bool IsCurrent() const;
  // Unbinds the surfaceless context current on this thread, if one is; asks
  // EGL nothing in a process that never made one.
  static void ReleaseCurrent();

  // Empty when the surfaceless display initialises (once per process, kept
  // until the process ends); else why not, in one line.
  static std::string DisplayProblem();

 private:
  TEglContext(EGLConfig config, EGLContext context);
  void DropBuffer();

  EGLConfig config_;
  EGLContext context_;
  EGLSurface buffer_ = EGL_NO_SURFACE;
  QSize buffer_size_;
};
