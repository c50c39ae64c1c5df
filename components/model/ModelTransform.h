// A model's placement: translated to Position, turned by Rotation (degrees
// about Z, then X, then Y, the order the view turns its camera in) and scaled
// by Scale, in this order from the model's own coordinates outwards.
#pragma once

#include <array>

#include "components/model/ModelData.h"
#include "components/view/OGLMatrix.h"

struct TModelPlacement {
  TVec3f position{0.0f, 0.0f, 0.0f};
  TVec3f rotation{0.0f, 0.0f, 0.0f};
  TVec3f scale{1.0f, 1.0f, 1.0f};
};

// Model coordinates to world coordinates.
TMatrix4 ModelMatrix(const TModelPlacement& placement);
// World coordinates to model coordinates; none where a scale is zero.
bool InverseModelMatrix(const TModelPlacement& placement, TMatrix4& out);
// `m` applied to a point (w = 1) or a direction (w = 0).
std::array<double, 3> Apply(const TMatrix4& m, const std::array<double, 3>& v, double w);
