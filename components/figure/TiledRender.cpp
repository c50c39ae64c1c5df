#include "components/figure/TiledRender.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Turns `area` of `image` upside down in place, through `row` (a row of the
// area): glReadPixels wrote its rows from GL's bottom row up.
void FlipRows(QImage& image, const QRect& area, std::vector<uchar>& row) {
  const std::size_t bytes = static_cast<std::size_t>(area.width()) * 4;
  row.resize(bytes);
  uchar* const bits = image.bits() + static_cast<std::size_t>(area.left()) * 4;
  const qsizetype stride = image.bytesPerLine();
  for (int up = area.top(), down = area.bottom(); up < down; ++up, --down) {
    uchar* const a = bits + up * stride;
    uchar* const b = bits + down * stride;
    std::memcpy(row.data(), a, bytes);
    std::memcpy(a, b, bytes);
    std::memcpy(b, row.data(), bytes);
  }
}

// Half the machine's memory: a picture larger than that is refused before
// anything is allocated, rather than left to an allocator that promises
// more than there is.
long long LargestPictureBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<long long>(pages) * page / 2 : LLONG_MAX;
}

}  // namespace

int LargestTile(int cap) {
  if (!TFramebufferApi::Resolve(nullptr)) return 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  return std::max(0, std::min({static_cast<int>(viewport[0]), static_cast<int>(viewport[1]),
                               static_cast<int>(Integer(GL_MAX_RENDERBUFFER_SIZE)), cap}));
}

std::vector<QRect> TileRects(QSize full, QSize max_size) {
  std::vector<QRect> rects;
  // The frustum does not matter here: only the pixel rectangles are wanted.
  const std::vector<TPictureTile> tiles =
      SplitIntoTiles(full.width(), full.height(), max_size.width(), max_size.height(), TFrustum{});
  rects.reserve(tiles.size());
  for (const TPictureTile& t : tiles) rects.emplace_back(t.x, t.y, t.width, t.height);
  return rects;
}

TSavedFramebufferState::TSavedFramebufferState(const TFramebufferApi& api) : api_(api) {
  if (api_.SeparateReadAndDraw()) {
    draw_ = Integer(GL_DRAW_FRAMEBUFFER_BINDING);
    read_ = Integer(GL_READ_FRAMEBUFFER_BINDING);
  } else if (api_.BindFramebuffer) {
    draw_ = read_ = Integer(GL_FRAMEBUFFER_BINDING);
  }
  if (api_.BindRenderbuffer) renderbuffer_ = Integer(GL_RENDERBUFFER_BINDING);
  if (api_.BindBuffer) {
    pack_buffer_ = Integer(GL_PIXEL_PACK_BUFFER_BINDING);
    if (pack_buffer_ != 0) api_.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  }
  glGetIntegerv(GL_VIEWPORT, viewport_);
  alignment_ = Integer(GL_PACK_ALIGNMENT);
  row_length_ = Integer(GL_PACK_ROW_LENGTH);
  skip_rows_ = Integer(GL_PACK_SKIP_ROWS);
  skip_pixels_ = Integer(GL_PACK_SKIP_PIXELS);
  if (api_.PackInvert) invert_ = Integer(GL_PACK_INVERT_MESA);
}

TSavedFramebufferState::~TSavedFramebufferState() {
  if (api_.SeparateReadAndDraw()) {
    api_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    api_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
  } else if (api_.BindFramebuffer) {
    api_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(draw_));
  }
  if (api_.BindRenderbuffer) api_.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer_));
  if (pack_buffer_ != 0) api_.BindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(pack_buffer_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glPixelStorei(GL_PACK_ALIGNMENT, alignment_);
  glPixelStorei(GL_PACK_ROW_LENGTH, row_length_);
  glPixelStorei(GL_PACK_SKIP_ROWS, skip_rows_);
  glPixelStorei(GL_PACK_SKIP_PIXELS, skip_pixels_);
  if (api_.PackInvert) glPixelStorei(GL_PACK_INVERT_MESA, invert_);
}

int LargestViewport() {
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  return std::max(0, std::min(static_cast<int>(viewport[0]), static_cast<int>(viewport[1])));
}

TTiledPicture RenderTiled(QSize full, int max_tile, const std::function<void(const QRect& part)>& draw_part,
                          const TTiledRenderOptions& options) {
  const auto failed = [](std::string why) { return TTiledPicture{QImage(), std::move(why)}; };
  char text[160];
  if (full.width() < 1 || full.height() < 1) {
    std::snprintf(text, sizeof text, "a picture of %dx%d pixels has nothing to draw", full.width(), full.height());
    return failed(text);
  }
  std::string problem;
  const std::optional<TFramebufferApi> api = TFramebufferApi::Resolve(&problem, options.Entries);
  // Without framebuffer objects the surface's back buffer holds one tile at a time.
  const bool in_back_buffer = !api && !options.BackBuffer.isEmpty();
  if (!api && !in_back_buffer) return failed(problem);
  const int viewport_side = LargestViewport();
  const int fbo_side = in_back_buffer ? 0 : std::min(max_tile, LargestTile(INT_MAX));
  const QSize tile_size = in_back_buffer ? options.BackBuffer.boundedTo({viewport_side, viewport_side})
                                         : QSize(fbo_side, fbo_side);
  const int part_side = options.MaxPart > 0 ? std::min(options.MaxPart, viewport_side) : viewport_side;
  if (tile_size.isEmpty() || part_side < 1) return failed("the driver offers no framebuffer to draw tiles into");

  // The picture first: it is by far the largest allocation, and nothing is
  // drawn for a picture that cannot be held. Tiles are read straight into it.
  const long long bytes = static_cast<long long>(full.width()) * full.height() * 4;
  QImage image;
  if (bytes <= LargestPictureBytes()) image = QImage(full, QImage::Format_RGBA8888);
  if (image.isNull()) {
    std::snprintf(text, sizeof text, "a picture of %dx%d pixels (%lld MiB) cannot be held in memory", full.width(),
                  full.height(), bytes / (1024 * 1024));
    return failed(text);
  }

  // Each part is drawn with one projection through a viewport of its size,
  // placed so that the tile at hand falls on the framebuffer: the rasteriser
  // then sees the same window coordinates, whole pixels apart, for every tile
  // of the part, and clips only at the part's edges, as an untiled draw
  // would. (Cutting the projection at each tile clips every primitive that
  // crosses a tile's edge, and the clipped edges are off by a rounding.)
  struct TTile {
    QRect part;
    QRect tile;
  };
  std::vector<TTile> tiles;
  for (const QRect& part : TileRects(full, {part_side, part_side})) {
    for (const QRect& tile : TileRects(part.size(), tile_size)) tiles.push_back({part, tile.translated(part.topLeft())});
  }
  if (tiles.empty()) return failed("a picture of that size needs more tiles than are drawn");
  const TFramebufferApi none;
  const TFramebufferApi& used = api ? *api : none;
  const TSavedFramebufferState saved(used);
  // One framebuffer for every tile: the narrower ones use its lower left part.
  std::optional<TOffscreenTarget> target;
  if (!in_back_buffer) {
    target.emplace(used, full.boundedTo(tile_size), options.Format);
    if (!*target) return failed(target->Problem());
  }

  const int total = static_cast<int>(tiles.size());
  std::vector<uchar> row;
  for (int done = 0; done < total; ++done) {
    if (options.Cancel && options.Cancel->load(std::memory_order_relaxed)) return failed("the picture was cancelled");
    const auto& [part, tile] = tiles[static_cast<std::size_t>(done)];
    if (target) target->Bind();
    // The framebuffer's lower left pixel is the tile's; the part's lower left is below and left of it.
    glViewport(part.left() - tile.left(), tile.bottom() - part.bottom(), part.width(), part.height());
    draw_part(part);

    if (target) target->BindForReading(tile.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(image.bytesPerLine() / 4));
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    if (used.PackInvert) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    // The drawing's own errors are the caller's; only the read's are ours.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    uchar* const first_row = image.bits() + tile.top() * image.bytesPerLine() + tile.left() * 4;
    glReadPixels(0, 0, tile.width(), tile.height(), GL_RGBA, GL_UNSIGNED_BYTE, first_row);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
      std::snprintf(text, sizeof text, "reading back tile %d of %d failed (GL error 0x%04x)", done + 1, total,
                    static_cast<unsigned>(error));
      return failed(text);
    }
    if (!used.PackInvert) FlipRows(image, tile, row);
    if (options.Progress) options.Progress(done + 1, total);
  }
  return {std::move(image), {}};
}
