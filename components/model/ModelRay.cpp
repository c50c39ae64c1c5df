#include "components/model/ModelRay.h"

#include <GL/glu.h>

#include <array>
#include <cmath>

namespace {

using TMatrix = std::array<double, 16>;  // column-major

TMatrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TMatrix Multiply(const TMatrix& a, const TMatrix& b) {
  TMatrix r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

// glRotate's matrix about a unit axis.
TMatrix Rotation(double degrees, double x, double y, double z) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  return {t * x * x + c,
          t * x * y + s * z,
          t * x * z - s * y,
          0,
          t * x * y - s * z,
          t * y * y + c,
          t * y * z + s * x,
          0,
          t * x * z + s * y,
          t * y * z - s * x,
          t * z * z + c,
          0,
          0,
          0,
          0,
          1};
}

// gluPerspective's matrix.
TMatrix Perspective(double fovy, double aspect, double near, double far) {
  const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
  return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), -1, 0, 0, 2 * far * near / (near - far),
          0};
}

}  // namespace

std::optional<TOGLRay> RayThroughPixel(const TRayCamera& camera, int column, int row) {
  if (camera.width <= 0 || camera.height <= 0 || !(camera.view_near > 0.0) || !(camera.view_far > camera.view_near))
    return std::nullopt;
  TMatrix projection = Perspective(camera.view_angle, camera.aspect, camera.view_near, camera.view_far);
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
  return TOGLRay{near, {far.x - near.x, far.y - near.y, far.z - near.z}};
}
