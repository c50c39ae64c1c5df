#include "components/model/ModelTransform.h"

#include <cmath>

namespace {

TMatrix4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TMatrix4 Multiply(const TMatrix4& a, const TMatrix4& b) {
  TMatrix4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

// glRotate's matrix about a unit axis.
TMatrix4 Rotation(double degrees, int axis) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  TMatrix4 m = Identity();
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  m[i * 4 + i] = c;
  m[j * 4 + j] = c;
  m[i * 4 + j] = s;
  m[j * 4 + i] = -s;
  return m;
}

TMatrix4 Translation(double x, double y, double z) {
  TMatrix4 m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

TMatrix4 Scaling(double x, double y, double z) {
  TMatrix4 m = Identity();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}

}  // namespace

TMatrix4 ModelMatrix(const TModelPlacement& p) {
  TMatrix4 m = Translation(p.position[0], p.position[1], p.position[2]);
  m = Multiply(m, Rotation(p.rotation[2], 2));
  m = Multiply(m, Rotation(p.rotation[0], 0));
  m = Multiply(m, Rotation(p.rotation[1], 1));
  return Multiply(m, Scaling(p.scale[0], p.scale[1], p.scale[2]));
}

bool InverseModelMatrix(const TModelPlacement& p, TMatrix4& out) {
  for (const float s : p.scale)
    if (s == 0.0f || !std::isfinite(s)) return false;
  TMatrix4 m = Scaling(1.0 / p.scale[0], 1.0 / p.scale[1], 1.0 / p.scale[2]);
  m = Multiply(m, Rotation(-p.rotation[1], 1));
  m = Multiply(m, Rotation(-p.rotation[0], 0));
  m = Multiply(m, Rotation(-p.rotation[2], 2));
  out = Multiply(m, Translation(-p.position[0], -p.position[1], -p.position[2]));
  return true;
}

std::array<double, 3> Apply(const TMatrix4& m, const std::array<double, 3>& v, double w) {
  std::array<double, 3> r{};
  for (int row = 0; row < 3; ++row) r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * w;
  return r;
}
