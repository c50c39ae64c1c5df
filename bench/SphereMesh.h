// The benchmarks' model: a closed sphere of about `triangles` triangles over
// shared vertices, a latitude-longitude grid (the shape scanners and modellers
// give), radius 1 about the origin, normals outwards.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>

#include "components/model/ModelData.h"

inline TModelData SphereMesh(std::size_t triangles) {
  const auto rows = static_cast<std::uint32_t>(std::sqrt(double(triangles) / 2.0));
  const std::uint32_t cols = rows;
  TModelData m;
  for (std::uint32_t r = 0; r <= rows; ++r)
    for (std::uint32_t c = 0; c <= cols; ++c) {
      const double theta = M_PI * r / rows, phi = 2 * M_PI * c / cols;
      const float p[3] = {float(std::sin(theta) * std::cos(phi)), float(std::sin(theta) * std::sin(phi)),
                          float(std::cos(theta))};
      m.positions.insert(m.positions.end(), p, p + 3);
      m.normals.insert(m.normals.end(), p, p + 3);
    }
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < cols; ++c) {
      const std::uint32_t a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
      m.indices.insert(m.indices.end(), {a, d, e, a, e, b});
    }
  m.bounds = ComputeModelBounds(m);
  return m;
}

// The same, made once per size for the process.
inline const TModelData& CachedSphereMesh(std::size_t triangles) {
  static std::map<std::size_t, TModelData> cache;
  auto it = cache.find(triangles);
  if (it == cache.end()) it = cache.emplace(triangles, SphereMesh(triangles)).first;
  return it->second;
}
