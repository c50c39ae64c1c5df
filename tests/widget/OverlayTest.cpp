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
