// A picture larger than one drawing, as tiles: each drawn through its own part
// of the picture's frustum, so that the tiles side by side are the picture.
// Each tile's edges are those of the whole frustum at its pixel boundaries,
// computed from the integers alone, so every tile with a boundary has the same
// number for it, to the bit, and the outer edges are the frustum's own. Library
// oglfigure: the one splitter of pictures into parts and tiles (TiledRender.h),
// and the parts' frusta the view loads (OGLViewPicture.cpp).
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

// One tile of a picture: the pixels it gives (top-left corner, y down as an
// image's rows) and the rectangle drawn for them, the same grown by a margin on
// each side within the picture, with the frustum of the drawn rectangle. Drawn
// into a viewport of draw_width × draw_height at its own origin (rows come out
// bottom first, as GL reads them), its pixels are those at (x - draw_x,
// y - draw_y). The margin keeps wide lines and points whose centre lies in the
// next tile: GL drops such a point where its centre is outside the viewport.
struct TPictureTile {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int draw_x = 0;
  int draw_y = 0;
  int draw_width = 0;
  int draw_height = 0;
  TFrustum frustum;  // of the drawn rectangle
};

// More tiles than this are refused: at the smallest viewport GL allows, they
// cover far more than any picture a program can hold.
inline constexpr std::size_t kMaxTiles = 1u << 16;

// The edge at pixel boundary `index` of `count` between `from` (at 0) and `to`
// (at count): the two ends exactly, and the same number for the same arguments.
double EdgeAt(double from, double to, int index, int count);

// The frustum of the rectangle of `part_width` × `part_height` pixels at
// (x, y) (top left, y down) of a picture of width × height pixels drawn
// through `full`: its edges are those of `full` at the rectangle's pixel
// boundaries, the same numbers whichever rectangle shares a boundary.
TFrustum PartFrustum(const TFrustum& full, int width, int height, int x, int y, int part_width, int part_height);

// Splits a picture of width × height pixels drawn through `full` into tiles
// whose drawn rectangles, `margin` pixels wider on each side, are no larger
// than max_width × max_height; the tiles as even in size as the pixels allow,
// in rows from the top, each from the left. Empty when a size is below 1, the
// margin leaves no pixel, or the tiles would be more than kMaxTiles.
std::vector<TPictureTile> SplitIntoTiles(int width, int height, int max_width, int max_height, const TFrustum& full,
                                         int margin = 0);
