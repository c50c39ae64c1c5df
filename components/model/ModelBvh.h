// Picking a model's faces: a bounding volume hierarchy over its triangles,
// built once (binned surface-area heuristic) into one flat array of nodes,
// and the nearest triangle a ray meets (Möller–Trumbore).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "components/model/ModelData.h"
#include "components/view/OGLMatrix.h"

struct TModelRay {
  TVec3f origin{0.0f, 0.0f, 0.0f};
  TVec3f direction{0.0f, 0.0f, -1.0f};  // need not be unit length
};

struct TModelRayHit {
  std::uint32_t face = 0;  // the triangle, as the model counts them
  float t = 0.0f;          // the point is origin + t * direction
  TVec3f point{0.0f, 0.0f, 0.0f};
};

// The nearest triangle of `data` that `ray` meets at t >= 0, by the same
// test as the hierarchy but over every triangle: the reference for it.
std::optional<TModelRayHit> BruteForceRayHit(const TModelData& data, const TModelRay& ray);

// The faces of `data` whose triangle meets the clip volume -w <= x, y, z <= w
// of `clip` (model coordinates to clip coordinates), edges inclusive, in
// double, by the same test as the hierarchy but over every triangle; sorted.
std::vector<std::uint32_t> BruteForceFacesInFrustum(const TModelData& data, const TMatrix4& clip);

class TModelBvh {
 public:
  // Builds over `data`'s triangles, which must outlive it unchanged.
  explicit TModelBvh(const TModelData& data);

  // The nearest triangle `ray` meets at t >= 0.
  std::optional<TModelRayHit> Nearest(const TModelRay& ray) const;

  // The faces whose triangle meets the clip volume of `clip` (as
  // BruteForceFacesInFrustum), sorted: boxes wholly outside one plane are
  // passed by, boxes wholly inside give all their faces untested.
  std::vector<std::uint32_t> FacesInFrustum(const TMatrix4& clip) const;

  std::size_t NodeCount() const { return nodes_.size(); }
  // The bytes the hierarchy holds beyond the model.
  std::size_t Bytes() const { return nodes_.size() * sizeof(TNode) + faces_.size() * sizeof(std::uint32_t); }

 private:
  // An inner node's children are at `first` and `first + 1`; a leaf's faces
  // are faces_[first .. first + count).
  struct TNode {
    float min[3];
    float max[3];
    std::uint32_t first;
    std::uint32_t count;  // 0 for an inner node
  };
  static_assert(sizeof(TNode) == 32);

  const TModelData& data_;
  std::vector<TNode> nodes_;
  std::vector<std::uint32_t> faces_;
};
