/*
 * Checks that a model's arrays agree with one another, and measures the part of its geometry that
 * faces use. ComputeModelBounds looks vertices up by index without range checks, so data should
 * pass ModelDataProblem first. Neither function changes the data.
 */
#include "components/model/ModelData.h"

#include <algorithm>
#include <cmath>

std::string ModelDataProblem(const TModelData& data) {
  const std::size_t vertices = data.VertexCount();
  // VertexCount() rounds down, so the remainder is tested too: 13 floats would pass for 4
  // vertices. Four vertices need 12 position floats, 12 normal floats and 16 colour bytes or none.
  if (data.positions.size() % 3 != 0 || data.normals.size() != data.positions.size())
    return "its vertex arrays disagree";
  if (!data.colours.empty() && data.colours.size() != vertices * 4)
    return "its colour array disagrees with its vertices";
  if (data.indices.size() % 3 != 0) return "its faces are not triangles";
  if (data.indices.empty()) return "it has no faces";
  for (const float v : data.positions)
    if (!std::isfinite(v)) return "a vertex coordinate is not a finite number";
  for (const float v : data.normals)
    if (!std::isfinite(v)) return "a normal is not a finite number";
  for (const std::uint32_t i : data.indices)
    if (i >= vertices) return "a face names a vertex that does not exist";
  return {};
}

TModelBounds ComputeModelBounds(const TModelData& data) {
  TModelBounds b;
  if (data.indices.empty()) return b;
  // Vertices that no face names are left out, so a stray one can't stretch the box.
  std::vector<bool> used(data.VertexCount(), false);
  for (const std::uint32_t i : data.indices) used[i] = true;
  b.min = {INFINITY, INFINITY, INFINITY};
  b.max = {-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t v = 0; v < used.size(); ++v) {
    if (!used[v]) continue;
    for (int k = 0; k < 3; ++k) {
      b.min[k] = std::min(b.min[k], data.positions[3 * v + k]);
      b.max[k] = std::max(b.max[k], data.positions[3 * v + k]);
    }
  }
  for (int k = 0; k < 3; ++k) b.center[k] = 0.5f * (b.min[k] + b.max[k]);
  // In double, so that the sphere holds every vertex after rounding back.
  double r2 = 0.0;
  for (std::size_t v = 0; v < used.size(); ++v) {
    if (!used[v]) continue;
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double d = double(data.positions[3 * v + k]) - double(b.center[k]);
      d2 += d * d;
    }
    r2 = std::max(r2, d2);
  }
  // The cast to float may round down; one step up keeps the farthest vertex inside.
  b.radius = std::nextafter(static_cast<float>(std::sqrt(r2)), INFINITY);
  return b;
}
