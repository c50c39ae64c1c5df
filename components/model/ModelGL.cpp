/*
 * Finds GL entry points by asking Qt's current context first and EGL's second, so one lookup
 * serves callers under either kind of context.
 */
#include "components/model/ModelGL.h"

#include <EGL/egl.h>

#include <QOpenGLContext>

bool GLContextIsCurrent() {
  return QOpenGLContext::currentContext() != nullptr || eglGetCurrentContext() != EGL_NO_CONTEXT;
}

TGLProc ResolveGL(const char* name) {
  if (QOpenGLContext* qt = QOpenGLContext::currentContext()) return reinterpret_cast<TGLProc>(qt->getProcAddress(name));
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) return reinterpret_cast<TGLProc>(eglGetProcAddress(name));
  return nullptr;
}
