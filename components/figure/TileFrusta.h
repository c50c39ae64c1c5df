// A picture larger than one drawing, as tiles: each drawn through its own part
// of the picture's frustum, so that the tiles side by side are the picture.
// Each tile's edges are those of the whole frustum at its pixel boundaries,
// computed from the integers alone, so two tiles that meet share their edge to
// the bit and the outer edges are the frustum's own.
#pragma once

#include <cstddef>
#include <vector>

// The six numbers of glFrustum, or of glOrtho when orthographic.
struct TFrustum {
  double left = -1.0;
  double right = 1.0;
  double bottom = -1.0;
  double top = 1.0;
  double near_plane = 1.0;
  double far_plane = 10.0;
  bool orthographic = false;
  friend bool operator==(const TFrustum&, const TFrustum&) = default;
};

// gluPerspective's frustum: top = near · tan(fovy / 2), right = top · aspect.
TFrustum PerspectiveFrustum(double fovy_degrees, double aspect, double near_plane, double far_plane);
// A parallel projection of `half_height` above and below the view axis.
TFrustum OrthographicFrustum(double half_height, double aspect, double near_plane, double far_plane);

// One tile of a picture: where it lies (top-left corner, y down as an image's
// rows) and what it draws through. Drawn into a viewport of width × height at
// its own origin, its rows come out bottom first, as GL reads them.
struct TPictureTile {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  TFrustum frustum;
};

// More tiles than this are refused: at the smallest viewport GL allows, they
// cover far more than any picture a program can hold.
inline constexpr std::size_t kMaxTiles = 1u << 16;

// The edge at pixel boundary `index` of `count` between `from` (at 0) and `to`
// (at count): the two ends exactly, and the same number for the same arguments.
double EdgeAt(double from, double to, int index, int count);

// Splits a picture of width × height pixels drawn through `full` into tiles no
// larger than max_width × max_height, as even in size as the pixels allow, in
// rows from the top, each from the left. Empty when a size is below 1 or the
// tiles would be more than kMaxTiles.
std::vector<TPictureTile> SplitIntoTiles(int width, int height, int max_width, int max_height, const TFrustum& full);
