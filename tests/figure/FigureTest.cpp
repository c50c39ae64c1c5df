// Pictures drawn offscreen at any size, in tiles where they are larger than
// one framebuffer: their sizes, the place of every tile, tiled against
// untiled, the caller's GL state after, memory over many pictures.
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <set>
#include <vector>

#include "components/figure/TiledRender.h"
#include "tests/figure/FigureFixture.h"

namespace {

using TFigure = TFigureTest;

GLint Integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

// Where a scene's vertices lie.
enum class TVertices {
  // On odd sixteenths of a pixel: the rasteriser's rounding of a position
  // never comes near a step there, so every tile rounds it as the whole does.
  Sixteenths,
  // Anywhere: the rasteriser rounds window positions in floating point, and a
  // tile's viewport moves them by whole pixels, so a position a rounding away
  // from a sub-pixel step can go the other way in a tile.
  Anywhere,
};

// Triangles at different depths, thin and wide lines and large points, each
// of one colour, over the picture.
void DrawScene(QSize full, const QRect& part, TVertices where) {
  LoadPartProjection(full, part);
  glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  const auto coordinate = [&](int side) {
    return where == TVertices::Sixteenths ? next(static_cast<std::uint32_t>(side) * 8) / 8.0 + 1.0 / 16
                                          : next(static_cast<std::uint32_t>(side) * 1000) / 1000.0;
  };
  const auto colour = [&] { glColor3ub(next(256), next(256), next(256)); };
  const auto vertex = [&](double z) { glVertex3d(coordinate(full.width()), coordinate(full.height()), z); };
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 200; ++i) {
    colour();
    const double z = (next(100) - 50) / 64.0;
    for (int k = 0; k < 3; ++k) vertex(z);
  }
  glEnd();
  for (const float width : {1.0f, 3.0f}) {
    glLineWidth(width);
    glBegin(GL_LINES);
    for (int i = 0; i < 40; ++i) {
      colour();
      vertex(-0.9);
      vertex(-0.9);
    }
    glEnd();
  }
  glLineWidth(1.0f);
  glPointSize(4.0f);
  glBegin(GL_POINTS);
  for (int i = 0; i < 20; ++i) {
    colour();
    vertex(-0.95);
  }
  glEnd();
  glPointSize(1.0f);
  glDisable(GL_DEPTH_TEST);
}

// The scene's colours, sampled: a blank picture proves nothing.
std::size_t Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  return colours.size();
}

// Pixels where two pictures of the same size differ; prints the first.
long long DifferingPixels(const QImage& a, const QImage& b) {
  EXPECT_EQ(a.size(), b.size());
  if (a.size() != b.size()) return -1;
  long long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (pa[x] == pb[x]) continue;
      if (differing++ == 0) ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
    }
  }
  return differing;
}

long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long total = 0;
  long long resident = 0;
  statm >> total >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST(FigureTiles, SplitRowByRowEvenlyCoveringThePictureOnce) {
  struct Case {
    QSize full;
    int max_tile;
    std::size_t tiles;
    QRect last;
  };
  for (const Case& c :
       {Case{{1, 1}, 64, 1, {0, 0, 1, 1}}, Case{{64, 64}, 64, 1, {0, 0, 64, 64}}, Case{{65, 64}, 64, 2, {32, 0, 33, 64}},
        Case{{200, 100}, 64, 8, {150, 50, 50, 50}}, Case{{1021, 777}, 4096, 1, {0, 0, 1021, 777}},
        Case{{0, 5}, 64, 0, {}}, Case{{5, 5}, 0, 0, {}}}) {
    SCOPED_TRACE(std::to_string(c.full.width()) + "x" + std::to_string(c.full.height()) + " by " +
                 std::to_string(c.max_tile));
    const std::vector<QRect> tiles = TileRects(c.full, {c.max_tile, c.max_tile});
    ASSERT_EQ(tiles.size(), c.tiles);
    if (tiles.empty()) continue;
    EXPECT_EQ(tiles.back(), c.last);
    long long area = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      EXPECT_TRUE(QRect(QPoint(), c.full).contains(tiles[i]));
      EXPECT_LE(std::max(tiles[i].width(), tiles[i].height()), c.max_tile);
      area += static_cast<long long>(tiles[i].width()) * tiles[i].height();
      // Row-major: each tile is right of the one before, or starts a lower row at the left.
      if (i > 0) {
        const QRect& before = tiles[i - 1];
        EXPECT_TRUE((tiles[i].top() == before.top() && tiles[i].left() == before.right() + 1) ||
                    (tiles[i].left() == 0 && tiles[i].top() == before.bottom() + 1));
      }
    }
    EXPECT_EQ(area, static_cast<long long>(c.full.width()) * c.full.height());
  }
}

TEST_F(TFigure, TheEntryPointsComeFromTheContextThePlatformMakes) {
  // Qt's own context on a server, which Qt resolves for; with no display the
  // surfaceless one, which Qt never knows and EGL resolves for.
  EXPECT_EQ(QOpenGLContext::currentContext() != nullptr, QGuiApplication::platformName() != "offscreen");
  std::string problem;
  for (const TFramebufferEntries entries : {TFramebufferEntries::Any, TFramebufferEntries::Ext}) {
    const std::optional<TFramebufferApi> api = TFramebufferApi::Resolve(&problem, entries);
    ASSERT_TRUE(api) << problem;
    EXPECT_TRUE(api->SeparateReadAndDraw());
    EXPECT_NE(api->RenderbufferStorageMultisample, nullptr);
  }
  TGLSurface::ReleaseCurrent();
  EXPECT_FALSE(TFramebufferApi::Resolve(&problem));
  EXPECT_EQ(problem, "no GL context is current");
  EXPECT_EQ(LargestTile(), 0);
}

TEST_F(TFigure, TheLargestTileIsWithinTheDriversLimitsAndTheCap) {
  const int largest = LargestTile();
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  EXPECT_GT(largest, 0);
  EXPECT_LE(largest, kDefaultTileCap);
  EXPECT_LE(largest, std::min(viewport[0], viewport[1]));
  EXPECT_LE(largest, Integer(GL_MAX_RENDERBUFFER_SIZE));
  EXPECT_EQ(LargestTile(100), 100);
}

TEST_F(TFigure, PicturesHaveExactlyTheSizeAskedForWithEveryTileInPlace) {
  struct Case {
    QSize full;
    int max_tile;
    int max_part;
    int tiles;
    TFramebufferEntries entries = TFramebufferEntries::Any;
  };
  // The parts of the last ones have projections of their own, as those of a
  // picture beyond the largest viewport; the EXT path reads rows from GL's
  // bottom up and turns them itself.
  for (const Case& c :
       {Case{{1, 1}, kDefaultTileCap, 0, 1}, Case{{2, 1}, kDefaultTileCap, 0, 1}, Case{{1, 2}, kDefaultTileCap, 0, 1},
        Case{{1021, 777}, kDefaultTileCap, 0, 1}, Case{{1021, 777}, 64, 0, 16 * 13}, Case{{2003, 1001}, 1000, 0, 3 * 2},
        Case{{4097, 3}, kDefaultTileCap, 0, 2}, Case{{3, 4097}, kDefaultTileCap, 0, 2},
        Case{{1, 1}, kDefaultTileCap, 0, 1, TFramebufferEntries::Ext},
        Case{{1021, 777}, 64, 0, 16 * 13, TFramebufferEntries::Ext}, Case{{2003, 1001}, 1000, 300, 7 * 4},
        Case{{1021, 777}, 64, 100, 22 * 16}, Case{{300, 200}, 64, 64, 5 * 4},
        Case{{300, 200}, 64, 64, 5 * 4, TFramebufferEntries::Ext}}) {
    SCOPED_TRACE(std::to_string(c.full.width()) + "x" + std::to_string(c.full.height()) + " by " +
                 std::to_string(c.max_tile) + ", parts of " + std::to_string(c.max_part) +
                 (c.entries == TFramebufferEntries::Ext ? ", EXT" : ""));
    int drawn = 0;
    TTiledRenderOptions options;
    options.MaxPart = c.max_part;
    options.Entries = c.entries;
    const TTiledPicture picture = RenderTiled(
        c.full, c.max_tile,
        [&](const QRect& part) {
          ++drawn;
          // The viewport is the part's, and the framebuffer lies within it.
          GLint viewport[4] = {};
          glGetIntegerv(GL_VIEWPORT, viewport);
          EXPECT_EQ(QSize(viewport[2], viewport[3]), part.size());
          EXPECT_LE(viewport[0], 0);
          EXPECT_LE(viewport[1], 0);
          DrawPlacementPattern(c.full, part);
        },
        options);
    ASSERT_EQ(picture.Problem, "");
    EXPECT_EQ(picture.Image.size(), c.full);
    EXPECT_EQ(picture.Image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(drawn, c.tiles);
    long long wrong = 0;
    for (int y = 0; y < picture.Image.height(); ++y) wrong += MisplacedInRow(picture.Image, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(TFigure, ATiledPictureIsTheUntiledOne) {
  struct Case {
    const char* what;
    QSize full;
    int max_tile;
    TOffscreenFormat format;
    TFramebufferEntries entries;
  };
  for (const Case& c : {
           Case{"tiles of 64", {1021, 777}, 64, {}, TFramebufferEntries::Any},
           Case{"odd tiles of 37", {300, 201}, 37, {}, TFramebufferEntries::Any},
           Case{"tiles of 100 with stencil", {300, 201}, 100, {true, 0}, TFramebufferEntries::Any},
           Case{"tiles of 50, 32 bits of depth", {300, 201}, 50, {false, 0, 32}, TFramebufferEntries::Any},
           Case{"tiles of 64, four samples", {300, 201}, 64, {false, 4}, TFramebufferEntries::Any},
           Case{"tiles of 64 through the EXT entry points", {300, 201}, 64, {}, TFramebufferEntries::Ext},
       }) {
    SCOPED_TRACE(c.what);
    TTiledRenderOptions options;
    options.Format = c.format;
    options.Entries = c.entries;
    const auto draw = [&](const QRect& part) { DrawScene(c.full, part, TVertices::Sixteenths); };
    const TTiledPicture whole = RenderTiled(c.full, kDefaultTileCap, draw, options);
    const TTiledPicture tiled = RenderTiled(c.full, c.max_tile, draw, options);
    ASSERT_EQ(whole.Problem, "");
    ASSERT_EQ(tiled.Problem, "");
    EXPECT_EQ(DifferingPixels(whole.Image, tiled.Image), 0);
    EXPECT_GT(Colours(whole.Image), 30u);
  }
}

// Without framebuffer objects (turned off for the test), a picture larger than
// the surface is drawn in tiles of the surface's size in its back buffer: the
// same picture, every tile in place; and without the back buffer offered, one line.
TEST_F(TFigure, WithoutFramebufferObjectsTilesInTheBackBufferAreTheSamePicture) {
  struct TOff {
    TOff() { SetFramebufferObjectsOff(true); }
    ~TOff() { SetFramebufferObjectsOff(false); }
  };
  const QSize surface(64, 32);
  struct Case {
    QSize full;
    int parts;  // the largest part's side, 0 for the driver's
    int tiles;
  };
  for (const Case& c : {Case{{300, 201}, 0, 5 * 7}, Case{{64, 32}, 0, 1}, Case{{20, 10}, 0, 1},
                        Case{{1021, 77}, 100, 22 * 3}}) {
    SCOPED_TRACE(std::to_string(c.full.width()) + "x" + std::to_string(c.full.height()));
    TTiledRenderOptions options;
    options.MaxPart = c.parts;
    const auto scene = [&](const QRect& part) { DrawScene(c.full, part, TVertices::Sixteenths); };
    const TTiledPicture with = RenderTiled(c.full, kDefaultTileCap, scene, options);
    ASSERT_EQ(with.Problem, "");
    options.BackBuffer = surface;
    int drawn = 0;
    TTiledPicture without, placed;
    {
      const TOff off;
      EXPECT_EQ(LargestTile(), 0);
      without = RenderTiled(c.full, kDefaultTileCap, [&](const QRect& part) { ++drawn, scene(part); }, options);
      placed = RenderTiled(c.full, kDefaultTileCap, [&](const QRect& part) { DrawPlacementPattern(c.full, part); },
                           options);
    }
    ASSERT_EQ(without.Problem, "");
    ASSERT_EQ(placed.Problem, "");
    EXPECT_EQ(drawn, c.tiles);
    if (c.parts == 0) {
      EXPECT_EQ(DifferingPixels(with.Image, without.Image), 0);
    } else {
      // Parts of their own projection, cut again into tiles at other places
      // than the framebuffer's: at most an edge pixel in ten thousand rounds
      // the other way, as in any tiled picture whose tiles differ.
      long long differing = 0;
      for (int y = 0; y < c.full.height(); ++y)
        for (int x = 0; x < c.full.width(); ++x) differing += with.Image.pixel(x, y) != without.Image.pixel(x, y);
      EXPECT_LE(differing, c.full.width() * c.full.height() / 10000);
    }
    long long wrong = 0;
    for (int y = 0; y < placed.Image.height(); ++y) wrong += MisplacedInRow(placed.Image, y);
    EXPECT_EQ(wrong, 0);
  }
  const TOff off;
  const TTiledPicture refused = RenderTiled({300, 201}, kDefaultTileCap, [](const QRect&) {});
  EXPECT_TRUE(refused.Image.isNull());
  EXPECT_NE(refused.Problem.find("OGL_NO_FRAMEBUFFER_OBJECTS"), std::string::npos) << refused.Problem;
  EXPECT_EQ(refused.Problem.find('\n'), std::string::npos);
}

TEST_F(TFigure, AtAnyVerticesATiledPictureDiffersOnlyWhereAnEdgeRoundsTheOtherWay) {
  const QSize full(1021, 777);
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(std::to_string(samples) + " samples");
    TTiledRenderOptions options;
    options.Format.Samples = samples;
    const auto draw = [&](const QRect& part) { DrawScene(full, part, TVertices::Anywhere); };
    const TTiledPicture whole = RenderTiled(full, kDefaultTileCap, draw, options);
    const TTiledPicture tiled = RenderTiled(full, 64, draw, options);
    ASSERT_EQ(whole.Problem, "");
    ASSERT_EQ(tiled.Problem, "");
    EXPECT_GT(Colours(whole.Image), 30u);
    // No seam, no tile out of place: a pixel that differs is an edge pixel,
    // its colour that of a neighbour in the whole picture.
    long long differing = 0;
    for (int y = 0; y < full.height(); ++y) {
      for (int x = 0; x < full.width(); ++x) {
        const QRgb got = tiled.Image.pixel(x, y);
        if (got == whole.Image.pixel(x, y)) continue;
        ++differing;
        bool a_neighbours = samples > 0;  // sampled, an edge pixel blends its neighbours
        for (int dy = -1; dy <= 1 && !a_neighbours; ++dy) {
          for (int dx = -1; dx <= 1 && !a_neighbours; ++dx) {
            const QPoint at(x + dx, y + dy);
            a_neighbours = whole.Image.rect().contains(at) && whole.Image.pixel(at) == got;
          }
        }
        EXPECT_TRUE(a_neighbours) << "(" << x << ", " << y << ")";
      }
    }
    // At most one in ten thousand.
    EXPECT_LE(differing, full.width() * full.height() / 10000);
  }
}

TEST_F(TFigure, SamplesSmoothTheEdges) {
  const QSize full(300, 201);
  const auto draw = [&](const QRect& part) { DrawScene(full, part, TVertices::Anywhere); };
  TTiledRenderOptions sampled;
  sampled.Format.Samples = 4;
  const TTiledPicture plain = RenderTiled(full, 64, draw);
  const TTiledPicture smooth = RenderTiled(full, 64, draw, sampled);
  ASSERT_EQ(smooth.Problem, "");
  // Edge pixels blend colours the plain picture never has.
  EXPECT_GT(Colours(smooth.Image), 2 * Colours(plain.Image));
}

TEST_F(TFigure, TheCallersFramebufferViewportAndPackingAreKept) {
  const std::optional<TFramebufferApi> api = TFramebufferApi::Resolve(nullptr);
  ASSERT_TRUE(api);
  // The caller's own framebuffers, one to draw and one to read, and a renderbuffer bound.
  const TOffscreenTarget drawn(*api, {16, 16});
  const TOffscreenTarget read(*api, {16, 16});
  ASSERT_TRUE(drawn);
  ASSERT_TRUE(read);
  drawn.Bind();
  const GLint draw_binding = Integer(GL_DRAW_FRAMEBUFFER_BINDING);
  read.Bind();
  const GLint read_binding = Integer(GL_READ_FRAMEBUFFER_BINDING);
  api->BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_binding));
  const GLint renderbuffer = Integer(GL_RENDERBUFFER_BINDING);
  ASSERT_NE(draw_binding, read_binding);
  ASSERT_NE(renderbuffer, 0);
  glViewport(3, 4, 50, 20);
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glPixelStorei(GL_PACK_ROW_LENGTH, 7);
  glPixelStorei(GL_PACK_SKIP_ROWS, 2);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 1);
  // A pixel-pack buffer bound would take the tiles' pixels if it stayed bound.
  api->BindBuffer(GL_PIXEL_PACK_BUFFER, 77);

  std::atomic<bool> cancel = false;
  TTiledRenderOptions options;
  options.Cancel = &cancel;
  options.Progress = [&](int done, int) { cancel = done == 5; };
  const QSize full(130, 70);
  const auto draw = [&](const QRect& part) { DrawPlacementPattern(full, part); };
  struct Case {
    const char* what;
    int max_tile;
    bool finished;
  };
  for (const Case& c : {Case{"a finished picture", 4096, true}, Case{"a cancelled one", 32, false}}) {
    SCOPED_TRACE(c.what);
    const TTiledPicture picture = RenderTiled(full, c.max_tile, draw, options);
    if (c.finished) {
      ASSERT_EQ(picture.Problem, "");
      for (int y = 0; y < full.height(); ++y) EXPECT_EQ(MisplacedInRow(picture.Image, y), 0);
    } else {
      EXPECT_TRUE(picture.Image.isNull());
      EXPECT_EQ(picture.Problem, "the picture was cancelled");
    }
    EXPECT_EQ(Integer(GL_DRAW_FRAMEBUFFER_BINDING), draw_binding);
    EXPECT_EQ(Integer(GL_READ_FRAMEBUFFER_BINDING), read_binding);
    EXPECT_EQ(Integer(GL_RENDERBUFFER_BINDING), renderbuffer);
    EXPECT_EQ(Integer(GL_PIXEL_PACK_BUFFER_BINDING), 77);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(QRect(viewport[0], viewport[1], viewport[2], viewport[3]), QRect(3, 4, 50, 20));
    EXPECT_EQ(Integer(GL_PACK_ALIGNMENT), 8);
    EXPECT_EQ(Integer(GL_PACK_ROW_LENGTH), 7);
    EXPECT_EQ(Integer(GL_PACK_SKIP_ROWS), 2);
    EXPECT_EQ(Integer(GL_PACK_SKIP_PIXELS), 1);
    // Reading rows from the top stays inside.
    if (api->PackInvert) {
      EXPECT_EQ(Integer(GL_PACK_INVERT_MESA), 0);
    }
  }
  api->BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TFigure, ProgressCountsTheTilesAndACancelStopsTheDrawing) {
  const QSize full(200, 100);
  std::vector<std::pair<int, int>> progress;
  std::atomic<bool> cancel = false;
  TTiledRenderOptions options;
  options.Progress = [&](int done, int total) {
    progress.emplace_back(done, total);
    if (done == 3 && total == 8) cancel = true;
  };
  int drawn = 0;
  const auto draw = [&](const QRect& part) {
    ++drawn;
    DrawPlacementPattern(full, part);
  };
  ASSERT_EQ(RenderTiled(full, 64, draw, options).Problem, "");
  ASSERT_EQ(progress.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(progress[static_cast<std::size_t>(i)], std::make_pair(i + 1, 8));

  cancel = false;
  options.Cancel = &cancel;
  progress.clear();
  drawn = 0;
  const TTiledPicture cancelled = RenderTiled(full, 64, draw, options);
  EXPECT_TRUE(cancelled.Image.isNull());
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(progress.size(), 3u);
}

TEST_F(TFigure, TheFramebufferHasTheBuffersAskedFor) {
  const std::optional<TFramebufferApi> api = TFramebufferApi::Resolve(nullptr);
  ASSERT_TRUE(api);
  struct Case {
    TOffscreenFormat format;
    GLint depth, stencil, samples;
  };
  // The view's own request first: 32 bits of depth, as its surface has.
  for (const Case& c : {Case{{false, 0, 32}, 32, 0, 0}, Case{{false, 0, 24}, 24, 0, 0}, Case{{false, 0, 16}, 16, 0, 0},
                        Case{{true, 0, 24}, 24, 8, 0}, Case{{false, 4, 24}, 24, 0, 4}}) {
    SCOPED_TRACE(std::to_string(c.format.DepthBits) + " bits of depth, stencil " + std::to_string(c.format.Stencil) +
                 ", samples " + std::to_string(c.format.Samples));
    const TSavedFramebufferState saved(*api);
    const TOffscreenTarget target(*api, {33, 17}, c.format);
    ASSERT_TRUE(target) << target.Problem();
    EXPECT_EQ(target.Samples(), c.samples);
    target.Bind();
    EXPECT_EQ(Integer(GL_RED_BITS), 8);
    EXPECT_EQ(Integer(GL_ALPHA_BITS), 8);
    EXPECT_EQ(Integer(GL_DEPTH_BITS), c.depth);
    EXPECT_EQ(Integer(GL_STENCIL_BITS), c.stencil);
    EXPECT_EQ(Integer(GL_SAMPLES), c.samples);
  }
  const TOffscreenTarget odd(*api, {8, 8}, {false, 0, 20});
  EXPECT_EQ(odd.Problem(), "a depth buffer of 20 bits is none of 16, 24 or 32");
}

TEST_F(TFigure, WhatCannotBeDrawnSaysSoInOneLine) {
  const std::optional<TFramebufferApi> api = TFramebufferApi::Resolve(nullptr);
  ASSERT_TRUE(api);
  const GLint largest = Integer(GL_MAX_RENDERBUFFER_SIZE);
  for (const QSize size : {QSize(largest + 1, 1), QSize(0, 10), QSize(10, -1)}) {
    const TOffscreenTarget target(*api, size);
    EXPECT_FALSE(target);
    EXPECT_NE(target.Problem().find("outside what the driver offers"), std::string::npos) << target.Problem();
  }
  int drawn = 0;
  const auto draw = [&](const QRect&) { ++drawn; };
  struct Case {
    QSize full;
    const char* says;
  };
  // 100000 x 100000 pixels are 37 GiB: refused before anything is allocated or drawn.
  for (const Case& c : {Case{{100000, 100000}, "cannot be held in memory"}, Case{{0, 0}, "nothing to draw"},
                        Case{{-5, 10}, "nothing to draw"}}) {
    const TTiledPicture picture = RenderTiled(c.full, 4096, draw);
    EXPECT_TRUE(picture.Image.isNull());
    EXPECT_NE(picture.Problem.find(c.says), std::string::npos) << picture.Problem;
    EXPECT_EQ(picture.Problem.find('\n'), std::string::npos);
  }
  EXPECT_EQ(drawn, 0);
}

TEST_F(TFigure, AHundredPicturesGrowTheProcessByLessThanOneMebibyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory aside, so the process grows by design";
#endif
  const QSize full(512, 512);
  const auto draw = [&](const QRect& part) { DrawScene(full, part, TVertices::Anywhere); };
  for (int i = 0; i < 10; ++i) ASSERT_EQ(RenderTiled(full, kDefaultTileCap, draw).Problem, "");
  const long long before = ResidentBytes();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RenderTiled(full, kDefaultTileCap, draw).Problem, "");
  const long long grown = ResidentBytes() - before;
  EXPECT_LT(grown, 1024 * 1024) << "grew by " << grown << " bytes";
}
