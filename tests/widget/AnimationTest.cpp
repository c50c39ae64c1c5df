// The widget's animation on a real display server: frames keep coming while
// it animates and stop when it stops, never more of them than the display
// refreshes however many repaints are asked for meanwhile, none while the
// widget is hidden, and frameSwapped() follows every frame, animating or not.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

class ViewWidgetAnimation : public testing::Test {
 protected:
  void SetUp() override {
    KeepGLDriverLoaded();
    widget.resize(80, 60);
    QSignalSpy first(&widget, &OGLViewWidget::frameSwapped);
    widget.show();
    ASSERT_TRUE(first.wait(10000)) << "no first frame";
    QTest::qWait(100);
  }

  // The most frames the display can show in `ms`, with one to spare at each end.
  static int MostFrames(int ms) {
    const qreal rate = QGuiApplication::primaryScreen()->refreshRate();
    return static_cast<int>(rate * ms / 1000.0) + 2;
  }

  OGLViewWidget widget;
};

TEST_F(ViewWidgetAnimation, EveryFrameIsFollowedByFrameSwapped) {
  QSignalSpy painted(&widget, &OGLViewWidget::paintScene);
  QSignalSpy swapped(&widget, &OGLViewWidget::frameSwapped);
  ASSERT_FALSE(widget.grabFrame().isNull());
  widget.update();
  QTest::qWait(100);
  EXPECT_GE(painted.count(), 2);
  EXPECT_EQ(swapped.count(), painted.count());
}

TEST_F(ViewWidgetAnimation, FramesComeWhileAnimatingAtMostOnePerRefreshAndStopWithIt) {
  QSignalSpy animating(&widget, &OGLViewWidget::animatingChanged);
  QSignalSpy swapped(&widget, &OGLViewWidget::frameSwapped);
  widget.setAnimating(true);
  EXPECT_TRUE(widget.animating());
  // Repaints asked for all the while merge into the animation's frames.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 500) {
    widget.update();
    widget.setCameraX(float(t.elapsed()) / 1000.0f);
    QTest::qWait(1);
  }
  const int frames = swapped.count();
  EXPECT_GE(frames, 5) << "the animation draws";
  EXPECT_LE(frames, MostFrames(int(t.elapsed()))) << "more frames than the display shows";

  widget.setAnimating(false);
  QTest::qWait(50);
  const int after_stop = swapped.count();
  QTest::qWait(300);
  EXPECT_EQ(swapped.count(), after_stop) << "frames after the animation stopped";
  EXPECT_EQ(animating.count(), 2);
}

TEST_F(ViewWidgetAnimation, AHiddenWidgetDrawsNothingAndShownAgainAnimates) {
  widget.setAnimating(true);
  QSignalSpy swapped(&widget, &OGLViewWidget::frameSwapped);
  ASSERT_TRUE(swapped.wait(5000));
  widget.hide();
  QTest::qWait(100);
  swapped.clear();
  QTest::qWait(400);
  EXPECT_EQ(swapped.count(), 0) << "frames while hidden";

  widget.show();
  EXPECT_TRUE(swapped.wait(5000)) << "no frame once shown again";
  QTest::qWait(300);
  EXPECT_GE(swapped.count(), 3) << "the animation did not resume";
  widget.setAnimating(false);
}

}  // namespace
