// A scene for the tests of frames and picks: a camera on the Z axis looking
// at the origin, and paint code that draws named squares facing it.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>

#include "components/OGLCam.h"
#include "components/OGLView.h"

// A square of side 2·half at depth z, centred at (x, y), named `name` (0: unnamed).
inline void NamedSquare(std::uint32_t name, float x, float y, float z, float half) {
  if (name != 0) glLoadName(name);
  glBegin(GL_QUADS);
  glVertex3f(x - half, y - half, z);
  glVertex3f(x + half, y - half, z);
  glVertex3f(x + half, y + half, z);
  glVertex3f(x - half, y + half, z);
  glEnd();
}

struct QuadScene {
  // Runs at the start of the paint code, before anything is drawn.
  std::function<void(TOGLView&)> before;
  // The paint code; by default one red square, named 9, that covers the view.
  std::function<void()> draw = [] {
    glColor3f(1.0f, 0.0f, 0.0f);
    NamedSquare(9, 0.0f, 0.0f, 0.0f, 50.0f);
  };
  int paints = 0;

  void Paint(TObject* sender) {
    ++paints;
    if (before) before(*static_cast<TOGLView*>(sender));
    draw();
  }

  // Puts the camera on the view: 5 units in front of the origin, looking down −Z.
  static void Aim(TOGLCamera& camera) {
    camera.Position()->PutZ(5.0f);
    camera.SetViewNear(0.1f);
    camera.SetViewFar(100.0f);
  }
};
