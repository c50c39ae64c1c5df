/// @file
/// Vector arithmetic on TPoint3D for the camera moves' sources.
#pragma once

#include <cmath>
#include <numbers>

#include "components/OGLNavigationMath.h"

namespace navigation::points {

// Factor from degrees to radians: 90 times this is pi / 2. kDegrees is the way back.
inline constexpr double kRadians = std::numbers::pi / 180.0;
inline constexpr double kDegrees = 180.0 / std::numbers::pi;

inline TPoint3D Add(const TPoint3D& a, const TPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline TPoint3D Sub(const TPoint3D& a, const TPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline TPoint3D Scale(const TPoint3D& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const TPoint3D& a, const TPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped
// it gives (0, 0, -1). A zero vector on either side gives zero.
inline TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const TPoint3D& a) { return std::sqrt(Dot(a, a)); }

}  // namespace navigation::points
