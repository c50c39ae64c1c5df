// The tiles of a picture drawn with real GL, side by side, against the picture
// drawn whole: the same pixels, with wide lines and points across the tiles'
// borders. No display: Qt's offscreen platform and a surfaceless context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <vector>

#include "components/figure/TileFrusta.h"
#include "platform/gl/Surface.h"
#include "platform/gl/Surfaceless.h"

namespace {

constexpr int kWidth = 203;
constexpr int kHeight = 151;

using TPixels = std::vector<std::uint32_t>;  // rows from the top

// Triangles that meet and cross each other in depth, shaded smoothly, a wide
// line and wide points: all across the borders of small tiles.
void DrawScene(const TFrustum& f) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (f.orthographic) {
    glOrtho(f.left, f.right, f.bottom, f.top, f.near_plane, f.far_plane);
  } else {
    glFrustum(f.left, f.right, f.bottom, f.top, f.near_plane, f.far_plane);
  }
  glRotatef(10.0f, 0, 0, 1);
  glRotatef(20.0f, 1, 0, 0);
  glRotatef(-30.0f, 0, 1, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, -0.2f, -3.0f);
  glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex3f(-1.2f, -0.8f, 0.3f);
  glColor3f(0, 1, 0);
  glVertex3f(1.1f, -0.7f, -0.4f);
  glColor3f(0, 0, 1);
  glVertex3f(0.1f, 1.0f, 0.0f);
  glColor3f(1, 1, 0);
  glVertex3f(-0.9f, 0.6f, -0.5f);
  glColor3f(1, 0, 1);
  glVertex3f(0.9f, 0.8f, 0.5f);
  glColor3f(0, 1, 1);
  glVertex3f(0.2f, -1.1f, 0.1f);
  glEnd();
  glLineWidth(5.0f);
  glBegin(GL_LINES);
  glColor3f(1, 1, 1);
  glVertex3f(-1.5f, 0.1f, 0.6f);
  glVertex3f(1.5f, -0.2f, 0.6f);
  glEnd();
  glPointSize(9.0f);
  glBegin(GL_POINTS);
  for (int i = 0; i < 12; ++i) {
    glColor3f(0.1f * i, 1.0f - 0.05f * i, 0.3f);
    glVertex3f(-1.3f + 0.23f * i, 0.5f - 0.09f * i, 0.7f);
  }
  glEnd();
  glDisable(GL_DEPTH_TEST);
}

// The viewport's pixels, rows from the top.
TPixels Read(int width, int height) {
  TPixels bottom_first(static_cast<std::size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
  TPixels rows(bottom_first.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottom_first[static_cast<std::size_t>(height - 1 - y) * width], width,
                &rows[static_cast<std::size_t>(y) * width]);
  return rows;
}

TPixels DrawWhole(const TFrustum& full) {
  glViewport(0, 0, kWidth, kHeight);
  DrawScene(full);
  return Read(kWidth, kHeight);
}

TPixels DrawTiled(const TFrustum& full, int max_size, int margin) {
  TPixels picture(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (const TPictureTile& t : SplitIntoTiles(kWidth, kHeight, max_size, max_size, full, margin)) {
    glViewport(0, 0, t.draw_width, t.draw_height);
    DrawScene(t.frustum);
    const TPixels drawn = Read(t.draw_width, t.draw_height);
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        picture[static_cast<std::size_t>(t.y + y) * kWidth + t.x + x] =
            drawn[static_cast<std::size_t>(t.y - t.draw_y + y) * t.draw_width + t.x - t.draw_x + x];
  }
  return picture;
}

int Differences(const TPixels& a, const TPixels& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The most pixels that differ along one tile border, on either side of it: a
// seam would be most of a line.
int WorstBorder(const TPixels& a, const TPixels& b, const std::vector<TPictureTile>& tiles) {
  int worst = 0;
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; };
  for (const TPictureTile& t : tiles) {
    if (t.x > 0) {
      int n = 0;
      for (int y = 0; y < kHeight; ++y)
        n += (a[at(t.x, y)] != b[at(t.x, y)]) + (a[at(t.x - 1, y)] != b[at(t.x - 1, y)]);
      worst = std::max(worst, n);
    }
    if (t.y > 0) {
      int n = 0;
      for (int x = 0; x < kWidth; ++x) n += (a[at(x, t.y)] != b[at(x, t.y)]) + (a[at(x, t.y - 1)] != b[at(x, t.y - 1)]);
      worst = std::max(worst, n);
    }
  }
  return worst;
}

class TilePixels : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SurfacelessGLProblem(), "");
    TPixelFormatDescriptor d;
    d.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cDepthBits = 32;
    surface_.Drawable()->resize(kWidth, kHeight);
    ASSERT_TRUE(surface_.SetPixelFormat(ChoosePixelFormat(d)));
    ASSERT_TRUE(surface_.CreateContext());
    surface_.MakeCurrent();
    ASSERT_TRUE(surface_.Context().IsCurrent());
  }
  void TearDown() override { TGLSurface::ReleaseCurrent(); }
  TGLSurface surface_;
};

// GL computes each tile's vertices through a matrix of its own, so a pixel
// whose centre lies within rounding of an edge, or a colour within rounding of
// the next step, may come out otherwise; no more than that.
TEST_F(TilePixels, TilesSideBySideAreThePictureDrawnWhole) {
  struct Case {
    const char* name;
    TFrustum full;
    int max_size;
  };
  const double aspect = double{kWidth} / kHeight;
  const Case cases[] = {
      {"perspective in tiles of 64", PerspectiveFrustum(45.0, aspect, 0.1, 10.0), 64},
      {"perspective in tiles of 37", PerspectiveFrustum(60.0, aspect, 0.5, 8.0), 37},
      {"orthographic in tiles of 50", OrthographicFrustum(1.0, aspect, 0.1, 10.0), 50},
      {"orthographic in tiles of 101", OrthographicFrustum(1.2, aspect, 0.1, 10.0), 101},
  };
  for (const Case& c : cases) {
    const TPixels whole = DrawWhole(c.full);
    // The scene covers a good part of the picture, so a wrong tile frustum shows.
    EXPECT_GT(Differences(whole, TPixels(whole.size(), whole[0])), kWidth * kHeight / 10) << c.name;
    // The margin covers half the widest point and line, and a pixel more.
    const int margin = 6;
    const TPixels tiled = DrawTiled(c.full, c.max_size, margin);
    EXPECT_LE(Differences(tiled, whole), kWidth * kHeight / 2000) << c.name;
    EXPECT_LE(WorstBorder(tiled, whole, SplitIntoTiles(kWidth, kHeight, c.max_size, c.max_size, c.full, margin)), 3)
        << c.name;
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
  }
}

}  // namespace
