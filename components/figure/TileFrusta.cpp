#include "components/figure/TileFrusta.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Pixel boundary k of `count` pixels in `parts` nearly equal parts.
int Boundary(int k, int count, int parts) { return static_cast<int>(static_cast<std::int64_t>(k) * count / parts); }

int PartsOf(int count, int max_part) {
  return static_cast<int>((static_cast<std::int64_t>(count) + max_part - 1) / max_part);
}

}  // namespace

TFrustum PerspectiveFrustum(double fovy_degrees, double aspect, double near_plane, double far_plane) {
  const double top = near_plane * std::tan(fovy_degrees * std::numbers::pi / 360.0);
  const double right = top * aspect;
  return {-right, right, -top, top, near_plane, far_plane, false};
}

TFrustum OrthographicFrustum(double half_height, double aspect, double near_plane, double far_plane) {
  const double right = half_height * aspect;
  return {-right, right, -half_height, half_height, near_plane, far_plane, true};
}

double EdgeAt(double from, double to, int index, int count) {
  if (index <= 0) return from;
  if (index >= count) return to;
  return from + (to - from) * (static_cast<double>(index) / count);
}

std::vector<TPictureTile> SplitIntoTiles(int width, int height, int max_width, int max_height, const TFrustum& full) {
  std::vector<TPictureTile> tiles;
  if (width < 1 || height < 1 || max_width < 1 || max_height < 1) return tiles;
  const int columns = PartsOf(width, max_width);
  const int rows = PartsOf(height, max_height);
  if (static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) > kMaxTiles) return tiles;
  tiles.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    const int y0 = Boundary(r, height, rows);
    const int y1 = Boundary(r + 1, height, rows);
    for (int c = 0; c < columns; ++c) {
      const int x0 = Boundary(c, width, columns);
      const int x1 = Boundary(c + 1, width, columns);
      TFrustum f = full;
      f.left = EdgeAt(full.left, full.right, x0, width);
      f.right = EdgeAt(full.left, full.right, x1, width);
      // Rows count from the top, the frustum from the bottom.
      f.top = EdgeAt(full.top, full.bottom, y0, height);
      f.bottom = EdgeAt(full.top, full.bottom, y1, height);
      tiles.push_back({x0, y0, x1 - x0, y1 - y0, f});
    }
  }
  return tiles;
}
