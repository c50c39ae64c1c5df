// The navigation tests' marker: a magenta square at the target, found in a
// frame by its colour.
#pragma once

#include <QImage>
#include <QPointF>

struct Marker {
  int pixels = 0;
  QPointF centre;  // in logical pixels
};

inline Marker FindMarker(const QImage& image) {
  Marker m;
  double sx = 0, sy = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) {
        ++m.pixels;
        sx += x + 0.5;
        sy += y + 0.5;
      }
  if (m.pixels) m.centre = QPointF(sx / m.pixels, sy / m.pixels) / image.devicePixelRatio();
  return m;
}
