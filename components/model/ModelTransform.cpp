/*
 * Builds a placement's matrix and its inverse from elementary ones. The two functions mirror each
 * other factor by factor, so a change of order in one needs the reverse change in the other.
 */
#include "components/model/ModelTransform.h"

#include <cmath>

using oglmatrix::Multiply;
using oglmatrix::Scaling;
using oglmatrix::Translation;

namespace {

TMatrix4 Rotation(double degrees, int axis) { return oglmatrix::AxisRotation(degrees, axis); }

}  // namespace

TMatrix4 ModelMatrix(const TModelPlacement& p) {
  // The last factor acts first: with scale 2, position 10 and no rotation, x = 3 becomes 16.
  TMatrix4 m = Translation(p.position[0], p.position[1], p.position[2]);
  m = Multiply(m, Rotation(p.rotation[2], 2));
  m = Multiply(m, Rotation(p.rotation[0], 0));
  m = Multiply(m, Rotation(p.rotation[1], 1));
  return Multiply(m, Scaling(p.scale[0], p.scale[1], p.scale[2]));
}

bool InverseModelMatrix(const TModelPlacement& p, TMatrix4& out) {
  // On false, out is left untouched, so callers must test the result.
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
  return oglmatrix::Apply(m, v, w);
}
