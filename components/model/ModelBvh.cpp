#include "components/model/ModelBvh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kBins = 16;
// Leaves of up to eight faces keep the hierarchy near a third of a node per face.
constexpr std::uint32_t kLeafFaces = 8;
// Deeper than any balanced tree of 2^32 faces needs; a degenerate file stops here.
constexpr int kMaxDepth = 64;

struct TBox {
  float min[3] = {INFINITY, INFINITY, INFINITY};
  float max[3] = {-INFINITY, -INFINITY, -INFINITY};
  void Grow(const float* p) {
    for (int k = 0; k < 3; ++k) {
      min[k] = std::min(min[k], p[k]);
      max[k] = std::max(max[k], p[k]);
    }
  }
  void Grow(const TBox& b) {
    for (int k = 0; k < 3; ++k) {
      min[k] = std::min(min[k], b.min[k]);
      max[k] = std::max(max[k], b.max[k]);
    }
  }
  float Area() const {
    const float dx = max[0] - min[0], dy = max[1] - min[1], dz = max[2] - min[2];
    return dx < 0.0f ? 0.0f : dx * dy + dy * dz + dz * dx;
  }
};

const float* Vertex(const TModelData& data, std::uint32_t face, int corner) {
  return &data.positions[3 * std::size_t(data.indices[3 * std::size_t(face) + corner])];
}

TBox FaceBox(const TModelData& data, std::uint32_t face) {
  TBox b;
  for (int c = 0; c < 3; ++c) b.Grow(Vertex(data, face, c));
  return b;
}

// Möller–Trumbore in double, edges inclusive, so a ray through a shared edge
// meets one of its triangles; true with t when the ray meets the face at t >= 0.
bool HitFace(const TModelData& data, std::uint32_t face, const TModelRay& ray, double& t) {
  const float* a = Vertex(data, face, 0);
  const float* b = Vertex(data, face, 1);
  const float* c = Vertex(data, face, 2);
  const double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
  const double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
  const double d[3] = {ray.direction[0], ray.direction[1], ray.direction[2]};
  const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
  const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
  if (det == 0.0 || !std::isfinite(det)) return false;
  const double inv = 1.0 / det;
  const double s[3] = {double(ray.origin[0]) - a[0], double(ray.origin[1]) - a[1], double(ray.origin[2]) - a[2]};
  const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
  if (u < 0.0 || u > 1.0) return false;
  const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
  if (v < 0.0 || u + v > 1.0) return false;
  t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
  return t >= 0.0;
}

TModelRayHit MakeHit(const TModelRay& ray, std::uint32_t face, double t) {
  TModelRayHit hit;
  hit.face = face;
  hit.t = static_cast<float>(t);
  for (int k = 0; k < 3; ++k) hit.point[k] = static_cast<float>(ray.origin[k] + t * ray.direction[k]);
  return hit;
}

// --- The clip volume

using TClipPoint = std::array<double, 4>;

// How far inside plane `k` of the clip volume a point is (negative: outside):
// w + x, w - x, w + y, w - y, w + z, w - z.
double Inside(const TClipPoint& p, int k) { return k % 2 == 0 ? p[3] + p[k / 2] : p[3] - p[k / 2]; }

// Whether the triangle's clip coordinates meet the volume: the polygon left
// after cutting it by each plane in turn (Sutherland–Hodgman, homogeneous, so
// points behind the eye are cut right) is not empty.
bool TriangleInClipVolume(const TClipPoint (&corner)[3]) {
  unsigned outside_all = 0x3F, inside_all = 0x3F;
  for (const TClipPoint& p : corner) {
    unsigned out = 0;
    for (int k = 0; k < 6; ++k)
      if (Inside(p, k) < 0.0) out |= 1u << k;
    outside_all &= out;
    inside_all &= ~out;
  }
  if (outside_all != 0) return false;
  if (inside_all == 0x3F) return true;
  // A triangle cut by six planes keeps at most nine corners.
  TClipPoint buffer[2][12];
  int count = 3;
  std::copy(corner, corner + 3, buffer[0]);
  int from = 0;
  for (int k = 0; k < 6 && count > 0; ++k) {
    if (inside_all & (1u << k)) continue;
    const TClipPoint* in = buffer[from];
    TClipPoint* out = buffer[1 - from];
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const TClipPoint& a = in[i];
      const TClipPoint& b = in[(i + 1) % count];
      const double da = Inside(a, k), db = Inside(b, k);
      if (da >= 0.0) out[kept++] = a;
      if ((da >= 0.0) != (db >= 0.0)) {
        const double t = da / (da - db);
        TClipPoint m;
        for (int c = 0; c < 4; ++c) m[c] = a[c] + t * (b[c] - a[c]);
        out[kept++] = m;
      }
    }
    count = kept;
    from = 1 - from;
  }
  return count > 0;
}

bool FaceInClipVolume(const TModelData& data, std::uint32_t face, const TMatrix4& clip) {
  TClipPoint corner[3];
  for (int c = 0; c < 3; ++c) {
    const float* v = Vertex(data, face, c);
    const double p[3] = {v[0], v[1], v[2]};
    corner[c] = oglmatrix::Project(clip, p);
  }
  return TriangleInClipVolume(corner);
}

}  // namespace

std::vector<std::uint32_t> BruteForceFacesInFrustum(const TModelData& data, const TMatrix4& clip) {
  std::vector<std::uint32_t> faces;
  for (std::uint32_t f = 0; f < data.FaceCount(); ++f)
    if (FaceInClipVolume(data, f, clip)) faces.push_back(f);
  return faces;
}

std::optional<TModelRayHit> BruteForceRayHit(const TModelData& data, const TModelRay& ray) {
  double best = std::numeric_limits<double>::infinity();
  std::optional<std::uint32_t> face;
  for (std::uint32_t f = 0; f < data.FaceCount(); ++f) {
    double t = 0.0;
    if (HitFace(data, f, ray, t) && t < best) {
      best = t;
      face = f;
    }
  }
  if (!face) return std::nullopt;
  return MakeHit(ray, *face, best);
}

TModelBvh::TModelBvh(const TModelData& data) : data_(data) {
  const auto faces = static_cast<std::uint32_t>(data.FaceCount());
  if (faces == 0) return;
  // Each face's box and centre beside it, partitioned with it: the build
  // reads them in order instead of fetching three vertices by index.
  struct TRef {
    TBox box;
    float centre[3];
    std::uint32_t face;
  };
  std::vector<TRef> refs(faces);
  for (std::uint32_t f = 0; f < faces; ++f) {
    TRef& r = refs[f];
    r.box = FaceBox(data, f);
    r.face = f;
    for (int k = 0; k < 3; ++k) r.centre[k] = 0.5f * (r.box.min[k] + r.box.max[k]);
  }
  // The bounds of refs[first, first + count): of the faces and of their centres.
  const auto measure = [&refs](std::uint32_t first, std::uint32_t count, TBox& bounds, TBox& centres) {
    bounds = centres = TBox();
    for (std::uint32_t i = first; i < first + count; ++i) {
      bounds.Grow(refs[i].box);
      centres.Grow(refs[i].centre);
    }
  };
  nodes_.reserve(2 * std::size_t(faces) / kLeafFaces + 1);
  nodes_.push_back({{}, {}, 0, faces});

  // Each task's bounds come from its parent's bins, so a node costs one pass over its faces.
  struct TTask {
    std::uint32_t node;
    int depth;
    TBox bounds, centres;
  };
  std::vector<TTask> tasks(1, TTask{0, 0, {}, {}});
  measure(0, faces, tasks[0].bounds, tasks[0].centres);
  while (!tasks.empty()) {
    const TTask task = tasks.back();
    tasks.pop_back();
    TNode& node = nodes_[task.node];
    std::copy(task.bounds.min, task.bounds.min + 3, node.min);
    std::copy(task.bounds.max, task.bounds.max + 3, node.max);
    const std::uint32_t first = node.first;
    const std::uint32_t count = node.count;
    if (count <= kLeafFaces || task.depth >= kMaxDepth) continue;

    const TBox& centres = task.centres;
    float scale[3];
    for (int axis = 0; axis < 3; ++axis) {
      const float extent = centres.max[axis] - centres.min[axis];
      scale[axis] = extent > 0.0f ? kBins / extent : 0.0f;
    }
    const auto bin_of = [&](const TRef& r, int axis) {
      return std::min(kBins - 1, static_cast<int>((r.centre[axis] - centres.min[axis]) * scale[axis]));
    };
    TBox bin_box[3][kBins], bin_centres[3][kBins];
    std::uint32_t bin_count[3][kBins] = {};
    for (std::uint32_t i = first; i < first + count; ++i) {
      const TRef& r = refs[i];
      for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] == 0.0f) continue;
        const int b = bin_of(r, axis);
        ++bin_count[axis][b];
        bin_box[axis][b].Grow(r.box);
        bin_centres[axis][b].Grow(r.centre);
      }
    }

    // The cheapest split between bins over the three axes, if it beats a leaf.
    int best_axis = -1, best_bin = 0;
    float best_cost = task.bounds.Area() * float(count);
    for (int axis = 0; axis < 3; ++axis) {
      if (scale[axis] == 0.0f) continue;
      float right_area[kBins];
      std::uint32_t right_count[kBins];
      TBox grow;
      std::uint32_t n = 0;
      for (int b = kBins - 1; b > 0; --b) {
        grow.Grow(bin_box[axis][b]);
        n += bin_count[axis][b];
        right_area[b] = grow.Area();
        right_count[b] = n;
      }
      grow = TBox();
      n = 0;
      for (int b = 0; b < kBins - 1; ++b) {
        grow.Grow(bin_box[axis][b]);
        n += bin_count[axis][b];
        const float cost = grow.Area() * float(n) + right_area[b + 1] * float(right_count[b + 1]);
        if (n > 0 && right_count[b + 1] > 0 && cost < best_cost) {
          best_cost = cost;
          best_axis = axis;
          best_bin = b;
        }
      }
    }

    TRef* begin = refs.data() + first;
    TRef* end = begin + count;
    TRef* middle;
    TTask left{0, task.depth + 1, {}, {}}, right{0, task.depth + 1, {}, {}};
    if (best_axis >= 0) {
      middle = std::partition(begin, end, [&](const TRef& r) { return bin_of(r, best_axis) <= best_bin; });
      for (int b = 0; b < kBins; ++b) {
        TTask& side = b <= best_bin ? left : right;
        side.bounds.Grow(bin_box[best_axis][b]);
        side.centres.Grow(bin_centres[best_axis][b]);
      }
    } else {
      // No split pays by area; a big leaf still halves, by the longest centre extent.
      if (count <= 4 * kLeafFaces) continue;
      int axis = 0;
      for (int k = 1; k < 3; ++k)
        if (centres.max[k] - centres.min[k] > centres.max[axis] - centres.min[axis]) axis = k;
      middle = begin + count / 2;
      std::nth_element(begin, middle, end,
                       [axis](const TRef& a, const TRef& b) { return a.centre[axis] < b.centre[axis]; });
      measure(first, static_cast<std::uint32_t>(middle - begin), left.bounds, left.centres);
      measure(first + static_cast<std::uint32_t>(middle - begin), static_cast<std::uint32_t>(end - middle),
              right.bounds, right.centres);
    }
    const auto left_count = static_cast<std::uint32_t>(middle - begin);
    left.node = static_cast<std::uint32_t>(nodes_.size());
    right.node = left.node + 1;
    nodes_[task.node].first = left.node;
    nodes_[task.node].count = 0;
    nodes_.push_back({{}, {}, first, left_count});
    nodes_.push_back({{}, {}, first + left_count, count - left_count});
    tasks.push_back(left);
    tasks.push_back(right);
  }
  nodes_.shrink_to_fit();
  faces_.resize(faces);
  for (std::uint32_t i = 0; i < faces; ++i) faces_[i] = refs[i].face;
}

std::optional<TModelRayHit> TModelBvh::Nearest(const TModelRay& ray) const {
  if (nodes_.empty()) return std::nullopt;
  float inv[3];
  bool along[3];  // the ray is parallel to the axis's slabs
  for (int k = 0; k < 3; ++k) {
    along[k] = ray.direction[k] == 0.0f;
    inv[k] = along[k] ? 0.0f : 1.0f / ray.direction[k];
  }
  double best = std::numeric_limits<double>::infinity();
  std::optional<std::uint32_t> face;
  // Where the ray enters a node's box, or infinity where it misses it or
  // enters beyond the nearest hit so far.
  const auto enter = [&](const TNode& n) {
    float near = 0.0f, far = static_cast<float>(std::min<double>(best, std::numeric_limits<float>::max()));
    for (int k = 0; k < 3; ++k) {
      if (along[k]) {
        if (ray.origin[k] < n.min[k] || ray.origin[k] > n.max[k]) return INFINITY;
        continue;
      }
      const float t1 = (n.min[k] - ray.origin[k]) * inv[k];
      const float t2 = (n.max[k] - ray.origin[k]) * inv[k];
      near = std::fmax(near, std::fmin(t1, t2));
      far = std::fmin(far, std::fmax(t1, t2));
    }
    return near <= far ? near : INFINITY;
  };
  std::uint32_t stack[2 * kMaxDepth + 2];
  int top = 0;
  if (enter(nodes_[0]) == INFINITY) return std::nullopt;
  stack[top++] = 0;
  while (top > 0) {
    const TNode& node = nodes_[stack[--top]];
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        double t = 0.0;
        // Equal distances keep the lower face, as the brute force does.
        if (HitFace(data_, faces_[i], ray, t) && (t < best || (t == best && face && faces_[i] < *face))) {
          best = t;
          face = faces_[i];
        }
      }
      continue;
    }
    const float near_left = enter(nodes_[node.first]);
    const float near_right = enter(nodes_[node.first + 1]);
    // The nearer child is searched first: pushed last.
    const bool left_first = near_left <= near_right;
    const std::uint32_t first_child = left_first ? node.first : node.first + 1;
    const float first_near = left_first ? near_left : near_right;
    const float second_near = left_first ? near_right : near_left;
    if (second_near != INFINITY) stack[top++] = left_first ? node.first + 1 : node.first;
    if (first_near != INFINITY) stack[top++] = first_child;
  }
  if (!face) return std::nullopt;
  return MakeHit(ray, *face, best);
}

std::vector<std::uint32_t> TModelBvh::FacesInFrustum(const TMatrix4& clip) const {
  std::vector<std::uint32_t> found;
  if (nodes_.empty()) return found;
  // 1: outside a plane, 2: inside every plane, 0: cut.
  const auto classify = [&clip](const TNode& n) {
    unsigned outside_all = 0x3F, inside_all = 0x3F;
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {corner & 1 ? n.max[0] : n.min[0], corner & 2 ? n.max[1] : n.min[1],
                           corner & 4 ? n.max[2] : n.min[2]};
      const TClipPoint q = oglmatrix::Project(clip, p);
      unsigned out = 0;
      for (int k = 0; k < 6; ++k)
        if (Inside(q, k) < 0.0) out |= 1u << k;
      outside_all &= out;
      inside_all &= ~out;
    }
    return outside_all != 0 ? 1 : inside_all == 0x3F ? 2 : 0;
  };
  // (node, wholly inside)
  std::vector<std::pair<std::uint32_t, bool>> stack{{0, false}};
  while (!stack.empty()) {
    const auto [index, inside] = stack.back();
    stack.pop_back();
    const TNode& node = nodes_[index];
    bool whole = inside;
    if (!whole) {
      const int kind = classify(node);
      if (kind == 1) continue;
      whole = kind == 2;
    }
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
        if (whole || FaceInClipVolume(data_, faces_[i], clip)) found.push_back(faces_[i]);
      continue;
    }
    stack.push_back({node.first + 1, whole});
    stack.push_back({node.first, whole});
  }
  std::sort(found.begin(), found.end());
  return found;
}
