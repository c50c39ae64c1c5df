// What the widget's test programs share: the scene they draw, what a frame of
// scene.ui shows, and the screen under a widget.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "CompositorScreen.h"

// scene.ui: a teal background, the camera 10 units away (and the far plane
// beyond), lighting on.
inline constexpr QRgb kTeal = qRgb(0, 128, 128);
// The square under the view's default white light and material, seen head on:
// 0.2 ambient x 0.2 material + 0.8 diffuse. Unlit it is its own orange.
inline constexpr QRgb kLitSquare = qRgb(214, 214, 214);
inline constexpr QRgb kOrange = qRgb(255, 128, 0);

// Draws an orange square two units wide at the origin, facing the camera,
// and keeps the first frame's picture as it stands once the square is in.
class Scene : public QObject {
  Q_OBJECT

 public:
  int frames = 0;
  QImage first;

 public slots:
  void draw() {
    ++frames;
    glColor3ub(255, 128, 0);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    if (frames == 1) first = ReadViewport();
  }

 private:
  static QImage ReadViewport() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    QImage image(viewport[2], viewport[3], QImage::Format_RGBX8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored().convertToFormat(QImage::Format_RGB32);  // GL's rows go up
  }
};

// Runs the event loop until `view` has drawn no frame for a while: the
// frames its showing asks for (the view's own exposes, and every paint Qt
// gives the widget) have all come.
inline void SettleFrames(QObject* view) {
  QSignalSpy frames(view, SIGNAL(paintScene()));
  for (int seen = -1; seen != frames.count();) {
    seen = frames.count();
    QTest::qWait(100);
  }
}

inline bool Near(QRgb p, QRgb want) {
  return std::abs(qRed(p) - qRed(want)) <= 2 && std::abs(qGreen(p) - qGreen(want)) <= 2 &&
         std::abs(qBlue(p) - qBlue(want)) <= 2;
}

inline testing::AssertionResult Shows(const QImage& image, QPointF where, QRgb want) {
  if (image.isNull()) return testing::AssertionFailure() << "no picture";
  const QPoint p(int(where.x() * (image.width() - 1)), int(where.y() * (image.height() - 1)));
  const QRgb got = image.pixel(p);
  if (Near(got, want)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "at " << p.x() << "," << p.y() << " " << std::hex << (got & RGB_MASK)
                                     << " instead of " << (want & RGB_MASK);
}

// A frame of scene.ui: the lit square in the middle, small enough at 10 units
// to leave teal above it (at the default 2 units it fills the view), and teal
// in the corner.
inline void ExpectSceneUi(const QImage& frame, QRgb square = kLitSquare, QRgb background = kTeal) {
  EXPECT_TRUE(Shows(frame, {0.5, 0.5}, square)) << "centre";
  EXPECT_TRUE(Shows(frame, {0.5, 0.1}, background)) << "above the square";
  EXPECT_TRUE(Shows(frame, {0.0, 0.0}, background)) << "corner";
}

// What the display server shows of `widget`, whose view drew `frame`: on X11
// the screen under it; on Wayland, where Qt cannot grab the screen, the place
// on the compositor's screen that holds `frame` pixel for pixel (null when
// none does).
inline QImage OnScreen(const QWidget& widget, const QImage& frame) {
  if (OnWayland()) return CompositorShows(frame) ? frame : QImage();
  QTest::qWait(50);  // the swap of the frame just drawn
  const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
