// The tiles of a large picture: they cover it once, meet on shared edges to
// the bit, and each projects a point where the whole picture does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "components/figure/TileFrusta.h"

namespace {

struct TileCase {
  int width, height, max_width, max_height;
  int margin = 0;
};

std::ostream& operator<<(std::ostream& os, const TileCase& c) {
  return os << c.width << "x" << c.height << " in at most " << c.max_width << "x" << c.max_height << " margin "
            << c.margin;
}

const TileCase kCases[] = {
    {1, 1, 1, 1},
    {1, 1, 16384, 16384},
    {7, 5, 2, 2},
    {640, 480, 4096, 4096},
    {16384, 16384, 4096, 4096},
    {16384, 16384, 8192, 16384},
    {16385, 7, 4096, 4096},
    {5000, 3001, 4096, 1000},
    {3, 16383, 1, 16384},
    {10007, 1, 333, 1},
    // Margins for wide lines and points: the drawn rectangles overlap.
    {16384, 16384, 4096, 4096, 8},
    {5000, 3001, 1000, 999, 16},
    {9, 9, 5, 5, 2},
};

const TFrustum kFrusta[] = {
    PerspectiveFrustum(45.0, 4.0 / 3.0, 0.1, 10.0),
    PerspectiveFrustum(30.0, 16.0 / 9.0, 0.01, 1000.0),
    {-0.3, 0.7, -0.123, 0.456, 0.5, 50.0, false},  // off-axis already
    OrthographicFrustum(2.5, 1.25, 0.1, 10.0),
};

void ExpectPartition(const TileCase& c, const TFrustum& full) {
  const auto tiles = SplitIntoTiles(c.width, c.height, c.max_width, c.max_height, full, c.margin);
  ASSERT_FALSE(tiles.empty()) << c;
  // Rows from the top, each from the left, meeting without gap or overlap.
  int y = 0;
  std::size_t i = 0;
  int widest = 0, narrowest = c.width, tallest = 0, lowest = c.height;
  const TPictureTile* row_above = nullptr;
  std::size_t columns = 0;
  while (i < tiles.size()) {
    const TPictureTile* row = &tiles[i];
    int x = 0;
    std::size_t in_row = 0;
    for (; i < tiles.size() && tiles[i].y == y; ++i, ++in_row) {
      const TPictureTile& t = tiles[i];
      ASSERT_EQ(t.x, x) << c;
      ASSERT_EQ(t.height, row->height) << c;
      widest = std::max(widest, t.width);
      narrowest = std::min(narrowest, t.width);
      tallest = std::max(tallest, t.height);
      lowest = std::min(lowest, t.height);
      // The drawn rectangle: the tile and its margins, within the picture and the limits.
      EXPECT_EQ(t.draw_x, std::max(0, t.x - c.margin)) << c;
      EXPECT_EQ(t.draw_y, std::max(0, t.y - c.margin)) << c;
      EXPECT_EQ(t.draw_x + t.draw_width, std::min(c.width, t.x + t.width + c.margin)) << c;
      EXPECT_EQ(t.draw_y + t.draw_height, std::min(c.height, t.y + t.height + c.margin)) << c;
      EXPECT_LE(t.draw_width, c.max_width) << c;
      EXPECT_LE(t.draw_height, c.max_height) << c;
      // Its edges are the whole frustum's at its pixel boundaries: to the bit
      // the same number for every tile that has the boundary, and the
      // frustum's own at the picture's sides.
      const TFrustum& f = t.frustum;
      EXPECT_EQ(f.near_plane, full.near_plane);
      EXPECT_EQ(f.far_plane, full.far_plane);
      EXPECT_EQ(f.orthographic, full.orthographic);
      EXPECT_EQ(f.left, EdgeAt(full.left, full.right, t.draw_x, c.width)) << c;
      EXPECT_EQ(f.right, EdgeAt(full.left, full.right, t.draw_x + t.draw_width, c.width)) << c;
      EXPECT_EQ(f.top, EdgeAt(full.top, full.bottom, t.draw_y, c.height)) << c;
      EXPECT_EQ(f.bottom, EdgeAt(full.top, full.bottom, t.draw_y + t.draw_height, c.height)) << c;
      if (t.x == 0) {
        EXPECT_EQ(f.left, full.left) << c;
      }
      if (t.x + t.width == c.width) {
        EXPECT_EQ(f.right, full.right) << c;
      }
      if (t.y == 0) {
        EXPECT_EQ(f.top, full.top) << c;
      }
      if (t.y + t.height == c.height) {
        EXPECT_EQ(f.bottom, full.bottom) << c;
      }
      if (c.margin == 0 && in_row > 0) {
        EXPECT_EQ(f.left, tiles[i - 1].frustum.right) << c;
      }
      if (row_above) {
        const TPictureTile& above = row_above[in_row];
        EXPECT_EQ(above.x, t.x);
        EXPECT_EQ(above.width, t.width);
        if (c.margin == 0) {
          EXPECT_EQ(f.top, above.frustum.bottom) << c;
        }
      }
      // Where the pixel boundary lies in the whole frustum.
      const double dx = (full.right - full.left) / c.width, dy = (full.top - full.bottom) / c.height;
      EXPECT_NEAR(f.left, full.left + dx * t.draw_x, 1e-12 * std::abs(full.right - full.left)) << c;
      EXPECT_NEAR(f.top, full.top - dy * t.draw_y, 1e-12 * std::abs(full.top - full.bottom)) << c;
      x += t.width;
    }
    ASSERT_EQ(x, c.width) << c;
    if (columns == 0) columns = in_row;
    ASSERT_EQ(in_row, columns) << c;
    row_above = row;
    y += row->height;
  }
  EXPECT_EQ(y, c.height) << c;
  // As even as the pixels allow.
  EXPECT_LE(widest - narrowest, 1) << c;
  EXPECT_LE(tallest - lowest, 1) << c;
  // No more tiles than needed.
  const int part = c.max_width - 2 * c.margin;
  EXPECT_EQ(columns, static_cast<std::size_t>((c.width + part - 1) / part)) << c;
}

TEST(TileFrusta, TilesPartitionThePictureAndItsFrustum) {
  for (const TileCase& c : kCases)
    for (const TFrustum& f : kFrusta) ExpectPartition(c, f);
}

TEST(TileFrusta, OneTileIsTheWholeFrustum) {
  const TFrustum full = PerspectiveFrustum(45.0, 1.5, 0.1, 10.0);
  const auto tiles = SplitIntoTiles(300, 200, 4096, 4096, full);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].frustum, full);
  EXPECT_EQ(tiles[0].width, 300);
  EXPECT_EQ(tiles[0].height, 200);
  EXPECT_EQ(tiles[0].draw_width, 300);
  EXPECT_EQ(tiles[0].draw_height, 200);
  // A margin reaches no further than the picture.
  const auto with_margin = SplitIntoTiles(300, 200, 4096, 4096, full, 64);
  ASSERT_EQ(with_margin.size(), 1u);
  EXPECT_EQ(with_margin[0].frustum, full);
}

// Window coordinates (x right, y down from the picture's top) of an eye-space
// point drawn through `f` into `width` × `height` pixels, as glFrustum's or
// glOrtho's matrix and the viewport put it.
std::pair<double, double> Window(const TFrustum& f, double width, double height, double x, double y, double z) {
  const double w = f.orthographic ? 1.0 : -z;
  const double xc = f.orthographic ? (2 * x - (f.right + f.left)) / (f.right - f.left)
                                   : (2 * f.near_plane * x + (f.right + f.left) * z) / (f.right - f.left);
  const double yc = f.orthographic ? (2 * y - (f.top + f.bottom)) / (f.top - f.bottom)
                                   : (2 * f.near_plane * y + (f.top + f.bottom) * z) / (f.top - f.bottom);
  return {(xc / w + 1) * 0.5 * width, (1 - (yc / w + 1) * 0.5) * height};
}

TEST(TileFrusta, EachTileDrawsAPointWhereThePictureDoes) {
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const TFrustum& full : kFrusta) {
    const int width = 5003, height = 3001;
    const auto tiles = SplitIntoTiles(width, height, 1024, 1024, full, 3);
    for (int n = 0; n < 2000; ++n) {
      // A point inside the frustum, between its planes.
      const double depth = full.near_plane + (full.far_plane - full.near_plane) * unit(random);
      const double scale = full.orthographic ? 1.0 : depth / full.near_plane;
      const double x = scale * (full.left + (full.right - full.left) * unit(random));
      const double y = scale * (full.bottom + (full.top - full.bottom) * unit(random));
      const auto [px, py] = Window(full, width, height, x, y, -depth);
      const TPictureTile* tile = nullptr;
      for (const TPictureTile& t : tiles) {
        if (px >= t.x && px < t.x + t.width && py >= t.y && py < t.y + t.height) tile = &t;
      }
      ASSERT_NE(tile, nullptr) << px << ", " << py;
      const auto [tx, ty] = Window(tile->frustum, tile->draw_width, tile->draw_height, x, y, -depth);
      EXPECT_NEAR(tx + tile->draw_x, px, 1e-6);
      EXPECT_NEAR(ty + tile->draw_y, py, 1e-6);
    }
  }
}

TEST(TileFrusta, RefusesSizesItCannotSplit) {
  const TFrustum full;
  EXPECT_TRUE(SplitIntoTiles(0, 10, 4, 4, full).empty());
  EXPECT_TRUE(SplitIntoTiles(10, -1, 4, 4, full).empty());
  EXPECT_TRUE(SplitIntoTiles(10, 10, 0, 4, full).empty());
  EXPECT_TRUE(SplitIntoTiles(10, 10, 4, -4, full).empty());
  EXPECT_TRUE(SplitIntoTiles(10, 10, 4, 4, full, -1).empty());
  EXPECT_TRUE(SplitIntoTiles(10, 10, 4, 4, full, 2).empty()) << "margins leave no pixel";
  EXPECT_EQ(SplitIntoTiles(10, 10, 5, 5, full, 2).size(), 100u);
  // Too many tiles to hold: refused rather than gigabytes of them.
  EXPECT_TRUE(SplitIntoTiles(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1, 1, full).empty());
  EXPECT_EQ(SplitIntoTiles(256, 256, 1, 1, full).size(), kMaxTiles);
}

TEST(TileFrusta, EdgesAreTheEndsAtTheEnds) {
  EXPECT_EQ(EdgeAt(-0.1, 0.3, 0, 7), -0.1);
  EXPECT_EQ(EdgeAt(-0.1, 0.3, 7, 7), 0.3);
  // The middle of a symmetric frustum is its axis.
  EXPECT_EQ(EdgeAt(-0.0414213562, 0.0414213562, 8192, 16384), 0.0);
}

}  // namespace
