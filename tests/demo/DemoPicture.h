// The demonstration's first frame as a picture must show it: teal around the
// two triangles, where the camera puts them.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "tests/demo/SceneProjection.h"

// Alpha is ignored and each colour channel may be off by 2 for rounding: against 128, a value of
// 126 passes and 125 fails.
inline bool NearRgb(QRgb p, int r, int g, int b) {
  return std::abs(qRed(p) - r) <= 2 && std::abs(qGreen(p) - g) <= 2 && std::abs(qBlue(p) - b) <= 2;
}

inline void ExpectDemoFirstFrame(const QImage& picture) {
  const QImage rendered = picture.convertToFormat(QImage::Format_RGB32);
  // Guards the pixel reads below against another size. A failed ASSERT leaves only this function,
  // so the calling test runs on.
  ASSERT_EQ(rendered.size(), QSize(kViewWidth, kViewHeight));
  using namespace scene;
  const SceneState start;
  struct Probe {
    const char* what;
    QVector3D point;
    int r, g, b;
  };
  const Probe probes[] = {
      {"yellow centre", Centre(kYellow), 255, 255, 0},
      {"inside the yellow lower left corner", TowardsVertex(kYellow, 0, 0.9f), 255, 255, 0},
      {"above the yellow apex", TowardsVertex(kYellow, 1, 1.1f), 0, 128, 128},
      {"inside the left red tip", TowardsVertex(kDarkRed, 0, 0.85f), 128, 0, 0},
      {"beyond the right red tip", TowardsVertex(kDarkRed, 2, 1.15f), 0, 128, 128},
  };
  for (const Probe& p : probes) {
    const std::optional<QPoint> gl = ViewPixel(start, p.point);
    ASSERT_TRUE(gl) << p.what;
    // ViewPixel counts rows from the bottom: its y of 0 is row 312 here, its y of 312 is row 0.
    const QRgb px = rendered.pixel(gl->x(), kViewHeight - 1 - gl->y());  // the picture's rows go down
    EXPECT_TRUE(NearRgb(px, p.r, p.g, p.b)) << p.what << ": " << qRed(px) << "," << qGreen(px) << "," << qBlue(px);
  }
  // A corner far from both triangles must hold plain background.
  EXPECT_TRUE(NearRgb(rendered.pixel(1, 1), 0, 128, 128));
}
