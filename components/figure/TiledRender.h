// A picture of any size drawn offscreen: in one framebuffer object when it
// fits, else in tiles of it, each read back into its place in one picture.
//
// The caller draws parts of the picture: for each it sets the projection of
// that part (its pixel rectangle) and draws the frame as usual, into the
// viewport it is given. A picture within the driver's largest viewport is one
// part, drawn with the projection of the whole, and the tiled picture is then
// the untiled one pixel for pixel; a larger one is cut into parts that the
// caller projects with frusta cut at their integer pixel edges.
#pragma once

#include <GL/gl.h>

#include <QImage>
#include <QRect>
#include <QSize>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "components/figure/FramebufferApi.h"
#include "components/figure/OffscreenTarget.h"
#include "components/figure/TileFrusta.h"

// A tile's memory is its side squared times 8 bytes (colour and depth) per
// sample: 128 MiB at 4096, single-sampled.
inline constexpr int kDefaultTileCap = 4096;

// The largest tile side the current context can draw into: the least of its
// viewport and renderbuffer limits and `cap`; 0 without framebuffer objects.
int LargestTile(int cap = kDefaultTileCap);

// The pixel rectangles (origin at the top left, as QImage has it) of a `full`
// picture cut into tiles of at most `max_size`, row by row from the top, as
// even in size as the pixels allow (TileFrusta.h's SplitIntoTiles); none for
// an empty size or one that would need more than kMaxTiles.
std::vector<QRect> TileRects(QSize full, QSize max_size);

// The picture, or a null image and why in one line.
struct TTiledPicture {
  QImage Image;
  std::string Problem;
};

struct TTiledRenderOptions {
  TOffscreenFormat Format;
  TFramebufferEntries Entries = TFramebufferEntries::Any;
  // After each tile: the tiles done and their number.
  std::function<void(int done, int total)> Progress;
  // Checked before each tile; once true, the picture is given up.
  const std::atomic<bool>* Cancel = nullptr;
  // The largest side of a part drawn with one projection; 0 for the driver's
  // largest viewport. Smaller only to test the parts' projections.
  int MaxPart = 0;
  // Where the context has no framebuffer objects: the size of the current
  // surface's buffers, into whose back buffer tiles of at most this size are
  // drawn and read from, never swapped (the next frame clears it). Empty: no
  // picture without framebuffer objects.
  QSize BackBuffer;
};

// The largest side of a viewport: what one part of a picture may have.
int LargestViewport();

// Draws a `full` picture with the current context, tile by tile. For each
// tile it binds the framebuffer object (or, without one, draws in the
// back buffer of options.BackBuffer), sets the viewport of the part of the
// picture the tile belongs to (at the part's size, placed so that the tile
// falls on the framebuffer) and calls `draw_part(part)`, which loads the
// projection of that part of the picture (a pixel rectangle with the
// picture's top-left origin: its bottom edge in GL's terms is
// full.height() - part.bottom() - 1) and draws, leaving the viewport as it
// is; then it reads the tile into its rows of the picture. The picture is
// Format_RGBA8888 with the alpha that was drawn; its top row is the top of
// what was drawn. `max_tile` is lowered to the driver's limits. A picture of
// more than half the machine's memory is refused before anything is drawn.
// The caller's framebuffer bindings, viewport and pixel-pack state are the
// same afterwards.
TTiledPicture RenderTiled(QSize full, int max_tile, const std::function<void(const QRect& part)>& draw_part,
                          const TTiledRenderOptions& options = {});

// Keeps the framebuffer, renderbuffer and pixel-pack buffer bindings, the
// viewport and the pixel-pack settings of the current context over its life.
// While it lives no pixel-pack buffer is bound, so glReadPixels writes to memory.
// With an api of no entry points (a context without framebuffer objects) it
// keeps the viewport and the packing only.
class TSavedFramebufferState {
 public:
  explicit TSavedFramebufferState(const TFramebufferApi& api);
  ~TSavedFramebufferState();
  TSavedFramebufferState(const TSavedFramebufferState&) = delete;
  TSavedFramebufferState& operator=(const TSavedFramebufferState&) = delete;

 private:
  const TFramebufferApi& api_;
  GLint draw_ = 0;
  GLint read_ = 0;
  GLint renderbuffer_ = 0;
  GLint pack_buffer_ = 0;
  GLint viewport_[4] = {};
  GLint alignment_ = 4;
  GLint row_length_ = 0;
  GLint skip_rows_ = 0;
  GLint skip_pixels_ = 0;
  GLint invert_ = 0;
};
