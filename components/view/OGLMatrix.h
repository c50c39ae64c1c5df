// 4×4 matrices in double, column-major as GL keeps them: the matrices of GL's
// and GLU's own calls, so that code without a context (rays, frusta, a
// model's placement) computes what a frame applies. Private to the library.
#pragma once

#include <array>
#include <cmath>

using TMatrix4 = std::array<double, 16>;

namespace oglmatrix {

inline TMatrix4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

inline TMatrix4 Multiply(const TMatrix4& a, const TMatrix4& b) {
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
inline TMatrix4 Rotation(double degrees, double x, double y, double z) {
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

// The same turn about the coordinate axis 0 (X), 1 (Y) or 2 (Z), its zeros and ones exact.
inline TMatrix4 AxisRotation(double degrees, int axis) {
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

inline TMatrix4 Translation(double x, double y, double z) {
  TMatrix4 m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

inline TMatrix4 Scaling(double x, double y, double z) {
  TMatrix4 m = Identity();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}

// gluPerspective's matrix.
inline TMatrix4 Perspective(double fovy, double aspect, double near, double far) {
  const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
  return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), -1, 0, 0, 2 * far * near / (near - far),
          0};
}

// glOrtho's matrix.
inline TMatrix4 Ortho(double left, double right, double bottom, double top, double near, double far) {
  return {2 / (right - left),
          0,
          0,
          0,
          0,
          2 / (top - bottom),
          0,
          0,
          0,
          0,
          -2 / (far - near),
          0,
          -(right + left) / (right - left),
          -(top + bottom) / (top - bottom),
          -(far + near) / (far - near),
          1};
}

// gluPickMatrix's: the region centred at (x, y), width × height window
// pixels of a viewport at the origin, widened to the whole clip volume.
inline TMatrix4 PickMatrix(double x, double y, double width, double height, double viewport_width,
                           double viewport_height) {
  TMatrix4 m = Identity();
  m[0] = viewport_width / width;
  m[5] = viewport_height / height;
  m[12] = (viewport_width - 2 * x) / width;
  m[13] = (viewport_height - 2 * y) / height;
  return m;
}

// `m` applied to a point (w = 1) or a direction (w = 0), the result's w dropped.
inline std::array<double, 3> Apply(const TMatrix4& m, const std::array<double, 3>& v, double w) {
  std::array<double, 3> r{};
  for (int row = 0; row < 3; ++row) r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * w;
  return r;
}

// `m` applied to the point v, all four homogeneous coordinates.
inline std::array<double, 4> Project(const TMatrix4& m, const double v[3]) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row];
  return r;
}

}  // namespace oglmatrix
