// The pixels of the current GL viewport, read back inside a frame (before the
// swap), row 0 at the bottom as GL window coordinates count.
#pragma once

#include <GL/gl.h>

#include <QImage>

inline QImage ReadViewportPixels() {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  QImage image(viewport[2], viewport[3], QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  return image;
}
