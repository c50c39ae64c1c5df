// What the picture tests share: a GL context current on a small surface (the
// surfaceless EGL one with no display, Qt's own on a server), and scenes drawn
// in the whole picture's pixel coordinates through a projection cut at each
// part's integer pixel edges.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QSize>

#include "platform/gl/Surface.h"

// A current context on a 64x32 surface for the life of each test.
class TFigureTest : public testing::Test {
 protected:
  void SetUp() override {
    TPixelFormatDescriptor d;
    d.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cDepthBits = 24;
    surface_.Drawable()->resize(64, 32);
    ASSERT_TRUE(surface_.SetPixelFormat(ChoosePixelFormat(d)));
    ASSERT_TRUE(surface_.CreateContext());
    surface_.MakeCurrent();
    ASSERT_TRUE(surface_.Context().IsCurrent());
  }
  void TearDown() override { surface_.DestroyContext(); }

  TGLSurface surface_;
};

// Loads the projection of `part` of a `full` picture, in the picture's pixels
// with GL's origin at its bottom left: what a caller of RenderTiled does.
inline void LoadPartProjection(QSize full, const QRect& part) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double bottom = full.height() - (part.top() + part.height());
  glOrtho(part.left(), part.left() + part.width(), bottom, bottom + part.height(), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A rectangle of whole pixels, given as the picture's rows from the top.
inline void FillPixels(QSize full, int left, int top, int width, int height) {
  glRecti(left, full.height() - top - height, left + width, full.height() - top);
}

// Blue, with a green top-left quarter, white lines along every 1000th row and
// column and a red border: each pixel tells where it belongs.
inline void DrawPlacementPattern(QSize full, const QRect& part) {
  LoadPartProjection(full, part);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3ub(0, 255, 0);
  FillPixels(full, 0, 0, full.width() / 2, full.height() / 2);
  glColor3ub(255, 255, 255);
  for (int x = 0; x < full.width(); x += 1000) FillPixels(full, x, 0, 1, full.height());
  for (int y = 0; y < full.height(); y += 1000) FillPixels(full, 0, y, full.width(), 1);
  glColor3ub(255, 0, 0);
  FillPixels(full, 0, 0, full.width(), 1);
  FillPixels(full, 0, full.height() - 1, full.width(), 1);
  FillPixels(full, 0, 0, 1, full.height());
  FillPixels(full, full.width() - 1, 0, 1, full.height());
}

inline QRgb PlacementColour(QSize full, int x, int y) {
  if (x == 0 || y == 0 || x == full.width() - 1 || y == full.height() - 1) return qRgba(255, 0, 0, 255);
  if (x % 1000 == 0 || y % 1000 == 0) return qRgba(255, 255, 255, 255);
  if (x < full.width() / 2 && y < full.height() / 2) return qRgba(0, 255, 0, 255);
  return qRgba(0, 0, 255, 255);
}

// The pixels of row `y` that are not where the pattern puts them; prints the first.
inline int MisplacedInRow(const QImage& image, int y) {
  int wrong = 0;
  const uchar* const row = image.constScanLine(y);
  for (int x = 0; x < image.width(); ++x) {
    const uchar* const p = row + 4 * x;
    const QRgb want = PlacementColour(image.size(), x, y);
    if (p[0] != qRed(want) || p[1] != qGreen(want) || p[2] != qBlue(want) || p[3] != qAlpha(want)) {
      if (wrong++ == 0) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                      << "," << int(p[3]) << ", not " << qRed(want) << "," << qGreen(want) << "," << qBlue(want);
      }
    }
  }
  return wrong;
}
