// The widget's overlays on a real display server: the axes gizmo is 80
// logical pixels square in the bottom left corner at any device pixel ratio
// (the test also runs at screen scales of 1.5 and 2) and grows with a
// picture; a frame without it is unchanged, and picking does not see it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

// The columns and rows of the pixels where `is` holds, in the image's own
// pixels: empty when there are none.
QRect Extent(const QImage& image, bool (*is)(QRgb)) {
  QRect found;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (is(image.pixel(x, y))) found |= QRect(x, y, 1, 1);
  return found;
}

bool Red(QRgb c) { return qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) < 60; }
bool Green(QRgb c) { return qGreen(c) > 90 && qRed(c) < 60 && qBlue(c) < 60; }

class ViewWidgetOverlay : public testing::Test {
 protected:
  void SetUp() override {
    KeepGLDriverLoaded();
    widget.resize(200, 150);
    QSignalSpy first(&widget, &OGLViewWidget::frameSwapped);
    widget.show();
    ASSERT_TRUE(first.wait(10000)) << "no first frame";
    QTest::qWait(50);
  }

  OGLViewWidget widget;
};

// The gizmo's X axis (red) runs right from the square's centre, its Y axis
// (green) up, each 0.4 of the side: their lengths and place give its size.
void ExpectGizmo(const QImage& frame, double pixels) {
  const double side = std::round(80.0 * pixels);
  const double margin = std::round(8.0 * pixels);
  const QRect red = Extent(frame, Red);
  const QRect green = Extent(frame, Green);
  ASSERT_FALSE(red.isEmpty());
  ASSERT_FALSE(green.isEmpty());
  const double tolerance = 2.0 * pixels + 1.0;  // the line's own width
  EXPECT_NEAR(red.width(), 0.4 * side, tolerance);
  EXPECT_NEAR(green.height(), 0.4 * side, tolerance);
  // The centre: margin + side / 2 from the left and from the bottom.
  EXPECT_NEAR(red.left(), margin + side / 2, tolerance);
  EXPECT_NEAR(frame.height() - 1 - green.bottom(), margin + side / 2, tolerance);
}

TEST_F(ViewWidgetOverlay, TheAxesGizmoIsEightyLogicalPixelsAtAnyRatioAndGrowsWithAPicture) {
  const double ratio = widget.devicePixelRatioF();
  SCOPED_TRACE(ratio);
  widget.setCoordinatesVisible(false);
  QSignalSpy changed(&widget, &OGLViewWidget::axesGizmoChanged);
  widget.setAxesGizmo(true);
  EXPECT_EQ(changed.count(), 1);
  const QImage frame = widget.grabFrame();
  ASSERT_EQ(frame.size(), widget.size() * ratio);
  {
    SCOPED_TRACE("on screen");
    ExpectGizmo(frame, ratio);
  }
  {
    SCOPED_TRACE("a picture at twice the size");
    ExpectGizmo(widget.renderImage(frame.size() * 2), ratio * 2);
  }
}

TEST_F(ViewWidgetOverlay, FramesWithoutItAreUnchangedAndPickingDoesNotSeeIt) {
  widget.setCoordinatesVisible(true);
  const QImage before = widget.grabFrame();
  widget.setAxesGizmo(true);
  const QImage with = widget.grabFrame();
  EXPECT_NE(with, before);
  // Picking at the gizmo's centre sees the background behind it.
  const QPoint centre(8 + 40, widget.height() - 8 - 40);
  EXPECT_FALSE(widget.worldPointAt(centre).has_value());
  EXPECT_TRUE(widget.objectAt(centre).isEmpty());
  widget.setAxesGizmo(false);
  EXPECT_EQ(widget.grabFrame(), before);
}

// A click on an axis's end looks from that axis; elsewhere the gizmo takes no click.
TEST_F(ViewWidgetOverlay, AClickOnAnAxisOfTheGizmoGivesThatStandardView) {
  widget.setAxesGizmo(true);
  widget.setNavigation(OGLViewWidget::Orbit);
  widget.setTransitionDuration(0);
  struct Case {
    QPoint end;  // logical pixels, the axis's end as a front view draws it
    OGLViewWidget::StandardView view;
  };
  const int cy = widget.height() - 8 - 40;
  const Case cases[] = {{{8 + 40 + 32, cy}, OGLViewWidget::RightView}, {{8 + 40, cy - 32}, OGLViewWidget::TopView}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.view));
    widget.setStandardView(OGLViewWidget::FrontView);
    widget.grabFrame();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, c.end);
    const QVector3D clicked = widget.cameraRotation();
    widget.setStandardView(c.view);
    EXPECT_EQ(widget.cameraRotation(), clicked);
    widget.setStandardView(OGLViewWidget::FrontView);
    EXPECT_NE(widget.cameraRotation(), clicked);
  }
  // The gizmo's centre is no axis's end: the press goes to the navigation.
  widget.setStandardView(OGLViewWidget::FrontView);
  widget.grabFrame();
  const QVector3D front = widget.cameraRotation();
  QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(8 + 40, cy));
  EXPECT_EQ(widget.cameraRotation(), front);
}

// Text from the paint hook: its box at the logical point given, its height
// that of the font in device pixels, at any ratio, and twice as high in a
// picture of twice the size.
TEST_F(ViewWidgetOverlay, TextFromThePaintHookIsAtItsPointInLogicalPixelsAndGrowsWithAPicture) {
  const double ratio = widget.devicePixelRatioF();
  SCOPED_TRACE(ratio);
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] {
    glColor3f(1.0f, 1.0f, 0.0f);
    widget.drawText(QPointF(30, 20), "Hello 42");
  });
  const auto yellow = [](QRgb c) { return qRed(c) > 100 && qGreen(c) > 100 && qBlue(c) < 60; };
  const double font_height = QFontMetricsF(QGuiApplication::font()).height();
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const double pixels = ratio * scale;
    const QImage frame = scale == 1.0 ? widget.grabFrame() : widget.renderImage(widget.size() * ratio * scale);
    const QRect text = Extent(frame, +yellow);
    ASSERT_FALSE(text.isEmpty()) << "no text drawn";
    EXPECT_NEAR(text.left(), 30 * pixels, 3 * pixels);
    EXPECT_GE(text.top(), 20 * pixels);
    EXPECT_LE(text.bottom(), (20 + font_height) * pixels + 1);
    // Glyphs drawn at the device's pixels: most of the font's height, not a
    // logical-sized bitmap scaled or left small.
    EXPECT_GE(text.height(), 0.45 * font_height * pixels);
  }
  // Picking draws no text, and finds nothing where it is.
  EXPECT_TRUE(widget.objectAt(QPoint(33, 26)).isEmpty());
}

// Text at a world point: GL itself shows where the point lands (a large red
// point drawn there in a frame of its own); the text drawn at the world point
// must be where the logical-point overload puts it at that place, on screen,
// in a picture of twice the size (in tiles when the test runs without
// framebuffer objects), with the camera turned too. Behind the camera and
// outside the view it is not drawn.
TEST_F(ViewWidgetOverlay, TextAtAWorldPointIsWhereThePointShows) {
  const double ratio = widget.devicePixelRatioF();
  SCOPED_TRACE(ratio);
  widget.setCoordinatesVisible(false);
  enum class TDraw { Marker, WorldText, PointText } draw = TDraw::Marker;
  QVector3D world;
  QPointF logical;
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    if (draw == TDraw::Marker) {
      glPointSize(7.0f);
      glColor3f(1.0f, 0.0f, 0.0f);
      glBegin(GL_POINTS);
      glVertex3f(world.x(), world.y(), world.z());
      glEnd();
      glPointSize(1.0f);
      return;
    }
    glColor3f(1.0f, 1.0f, 0.0f);
    if (draw == TDraw::WorldText) widget.drawText(world, "Wq 42");
    if (draw == TDraw::PointText) widget.drawText(logical, "Wq 42");
  });
  const auto yellow = [](QRgb c) { return qRed(c) > 100 && qGreen(c) > 100 && qBlue(c) < 60; };
  struct Case {
    QVector3D rotation;
    QVector3D point;
  };
  for (const Case& c : {Case{{0, 0, 0}, {0.3f, 0.1f, 0.0f}}, Case{{0, 0, 0}, {-0.5f, 0.4f, -1.0f}},
                        Case{{10, 20, 5}, {0.4f, 0.3f, -0.5f}}}) {
    SCOPED_TRACE(QString("rotation %1 %2 %3, point %4 %5 %6")
                     .arg(c.rotation.x()).arg(c.rotation.y()).arg(c.rotation.z())
                     .arg(c.point.x()).arg(c.point.y()).arg(c.point.z()).toStdString());
    widget.setCameraRotation(c.rotation);
    world = c.point;
    for (const double scale : {1.0, 2.0}) {
      SCOPED_TRACE(scale);
      const auto frame = [&](TDraw what) {
        draw = what;
        return scale == 1.0 ? widget.grabFrame() : widget.renderImage(widget.size() * ratio * scale);
      };
      const QRect marker = Extent(frame(TDraw::Marker), Red);
      ASSERT_FALSE(marker.isEmpty()) << "the point is not in view";
      const QPointF centre(marker.left() + marker.width() / 2.0, marker.top() + marker.height() / 2.0);
      logical = centre / (ratio * scale);
      const QRect at_world = Extent(frame(TDraw::WorldText), +yellow);
      const QRect at_point = Extent(frame(TDraw::PointText), +yellow);
      ASSERT_FALSE(at_world.isEmpty()) << "no text at the world point";
      ASSERT_FALSE(at_point.isEmpty());
      EXPECT_EQ(at_world.size(), at_point.size());
      EXPECT_LE(std::abs(at_world.left() - at_point.left()), 1);
      EXPECT_LE(std::abs(at_world.top() - at_point.top()), 1);
    }
  }
  widget.setCameraRotation({0, 0, 0});
  draw = TDraw::WorldText;
  for (const QVector3D& unseen : {QVector3D(0, 0.2f, 5), QVector3D(0, 0.2f, 1.95f), QVector3D(50, 0, 0),
                                  QVector3D(0, 0.2f, -20)}) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(unseen.x()).arg(unseen.y()).arg(unseen.z()).toStdString());
    world = unseen;
    EXPECT_TRUE(Extent(widget.grabFrame(), +yellow).isEmpty()) << "behind, too near, outside or too far: drawn";
  }
}

TEST_F(ViewWidgetOverlay, TheFrameRateShowsTopLeftWhileOnAndLeavesNoTrace) {
  widget.setCoordinatesVisible(true);
  const QImage before = widget.grabFrame();
  QSignalSpy changed(&widget, &OGLViewWidget::showFrameRateChanged);
  widget.setShowFrameRate(true);
  EXPECT_EQ(changed.count(), 1);
  widget.setAnimating(true);
  QTest::qWait(300);
  widget.setAnimating(false);
  const QImage with = widget.grabFrame();
  const double ratio = widget.devicePixelRatioF();
  const QRect text = Extent(with, [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; });
  ASSERT_FALSE(text.isEmpty()) << "no counter drawn";
  EXPECT_NEAR(text.left(), 4 * ratio, 3 * ratio);
  EXPECT_LT(text.bottom(), 40 * ratio) << "not in the top left corner";
  widget.setShowFrameRate(false);
  EXPECT_EQ(widget.grabFrame(), before);
}

}  // namespace
