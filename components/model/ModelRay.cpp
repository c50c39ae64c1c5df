/*
 * Rebuilds the frame's projection and model-view matrices on the CPU, then has gluUnProject map
 * the pixel's centre back at window depths 0 and 1; those two points give the ray.
 */
#include "components/model/ModelRay.h"

#include <GL/glu.h>

#include <array>
#include <cmath>

#include "components/view/OGLMatrix.h"

using oglmatrix::Identity;
using oglmatrix::Multiply;
using oglmatrix::Perspective;
using oglmatrix::Rotation;
using TMatrix = TMatrix4;

std::optional<TOGLRay> RayThroughPixel(const TRayCamera& camera, int column, int row) {
  // The negated comparisons also refuse a NaN near or far plane, since comparing with NaN yields
  // false.
  if (camera.width <= 0 || camera.height <= 0 || !(camera.view_near > 0.0) || !(camera.view_far > camera.view_near))
    return std::nullopt;
  const double h = camera.ortho_half_height;
  TMatrix projection = camera.orthographic
                           ? oglmatrix::Ortho(-h * camera.aspect, h * camera.aspect, -h, h, camera.view_near,
                                              camera.view_far)
                           : Perspective(camera.view_angle, camera.aspect, camera.view_near, camera.view_far);
  projection = Multiply(projection, Rotation(camera.eye.rotation.z, 0, 0, 1));
  projection = Multiply(projection, Rotation(camera.eye.rotation.x, 1, 0, 0));
  projection = Multiply(projection, Rotation(camera.eye.rotation.y, 0, 1, 0));
  TMatrix model = Identity();
  model[12] = -camera.eye.position.x;
  model[13] = -camera.eye.position.y;
  model[14] = -camera.eye.position.z;
  const GLint viewport[4] = {0, 0, camera.width, camera.height};
  TPoint3D near, far;
  if (gluUnProject(column + 0.5, row + 0.5, 0.0, model.data(), projection.data(), viewport, &near.x, &near.y,
                   &near.z) != GL_TRUE ||
      gluUnProject(column + 0.5, row + 0.5, 1.0, model.data(), projection.data(), viewport, &far.x, &far.y, &far.z) !=
          GL_TRUE)
    return std::nullopt;
  // The direction is not normalised: t = 0 lies on the near plane and t = 1 on the far one. With
  // planes at 1 and 101, a ray along the view axis has length 100.
  return TOGLRay{near, {far.x - near.x, far.y - near.y, far.z - near.z}};
}
