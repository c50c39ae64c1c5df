// The ray a view's pixel looks along, from the frame's camera as the view
// applies it (Persp · Rz · Rx · Ry on the projection, T(-position) on the
// model-view; Ortho in place of Persp for an orthographic camera): through
// the pixel's centre from the near plane to the far one.
// What a view's face pick casts; pure maths, no context.
#pragma once

#include <optional>

#include "components/OGLModel.h"
#include "components/OGLNavigationMath.h"

struct TRayCamera {
  TEyePose eye;
  double view_angle = 45.0;  // vertical, degrees
  double aspect = 1.0;
  double view_near = 0.1, view_far = 100.0;
  int width = 1, height = 1;  // the viewport, device pixels
  // glOrtho with this half height instead of gluPerspective.
  bool orthographic = false;
  double ortho_half_height = 1.0;
};

// The ray through the centre of the pixel (column, row), row 0 at the bottom
// as GL counts; none for a degenerate camera.
std::optional<TOGLRay> RayThroughPixel(const TRayCamera& camera, int column, int row);
