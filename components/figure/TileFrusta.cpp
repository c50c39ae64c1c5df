/*
 * Turns a view into frustum edges and cuts a picture into tiles that each carry their own.
 * SplitIntoTiles chooses integer pixel boundaries, PartFrustum maps a rectangle's boundaries to
 * edges, and EdgeAt does the interpolation beneath both. Nothing is kept between calls, so equal
 * arguments give equal edges.
 */
#include "components/figure/TileFrusta.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

TFrustum PerspectiveFrustum(double fovy_degrees, double aspect, double near_plane, double far_plane) {
  // Dividing by 360 halves the angle and converts it to radians: 90 degrees gives tan(pi/4), so
  // top equals near_plane.
  const double top = near_plane * std::tan(fovy_degrees * std::numbers::pi / 360.0);
  const double right = top * aspect;
  return {-right, right, -top, top, near_plane, far_plane, false};
}

TFrustum OrthographicFrustum(double half_height, double aspect, double near_plane, double far_plane) {
  const double right = half_height * aspect;
  return {-right, right, -half_height, half_height, near_plane, far_plane, true};
}

double EdgeAt(double from, double to, int index, int count) {
  // The ends skip the arithmetic, whose rounding could miss `to`; a count of 0 also returns here,
  // before the division.
  if (index <= 0) return from;
  if (index >= count) return to;
  return from + (to - from) * (static_cast<double>(index) / count);
}

TFrustum PartFrustum(const TFrustum& full, int width, int height, int x, int y, int part_width, int part_height) {
  TFrustum f = full;
  f.left = EdgeAt(full.left, full.right, x, width);
  f.right = EdgeAt(full.left, full.right, x + part_width, width);
  // Rows count from the top, the frustum from the bottom.
  f.top = EdgeAt(full.top, full.bottom, y, height);
  f.bottom = EdgeAt(full.top, full.bottom, y + part_height, height);
  return f;
}

std::vector<TPictureTile> SplitIntoTiles(int width, int height, int max_width, int max_height, const TFrustum& full,
                                         int margin) {
  std::vector<TPictureTile> tiles;
  if (width < 1 || height < 1 || margin < 0 || max_width < 1 || max_height < 1) return tiles;
  // What a tile may give once its drawn rectangle has both margins.
  const std::int64_t part_width = std::int64_t{max_width} - 2 * std::int64_t{margin};
  const std::int64_t part_height = std::int64_t{max_height} - 2 * std::int64_t{margin};
  if (part_width < 1 || part_height < 1) return tiles;
  // Rounds up: 1000 pixels in parts of at most 300 need (1000 + 299) / 300 = 4 columns.
  const std::int64_t columns = (width + part_width - 1) / part_width;
  const std::int64_t rows = (height + part_height - 1) / part_height;
  if (static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) > kMaxTiles) return tiles;
  tiles.reserve(static_cast<std::size_t>(columns * rows));
  // Multiplying before dividing spreads the remainder: 10 pixels in 4 parts break at 0, 2, 5, 7,
  // 10. No part exceeds the rounded-up average, so the size limit holds.
  const auto boundary = [](std::int64_t k, int count, std::int64_t parts) {
    return static_cast<int>(k * count / parts);
  };
  for (std::int64_t r = 0; r < rows; ++r) {
    const int y0 = boundary(r, height, rows);
    const int y1 = boundary(r + 1, height, rows);
    // Clamped to the picture, so tiles at its border get no margin on that side.
    const int top = std::max(0, y0 - margin);
    const int bottom = std::min(height, y1 + margin);
    for (std::int64_t c = 0; c < columns; ++c) {
      const int x0 = boundary(c, width, columns);
      const int x1 = boundary(c + 1, width, columns);
      const int left = std::max(0, x0 - margin);
      const int right = std::min(width, x1 + margin);
      tiles.push_back({x0, y0, x1 - x0, y1 - y0, left, top, right - left, bottom - top,
                       PartFrustum(full, width, height, left, top, right - left, bottom - top)});
    }
  }
  return tiles;
}
