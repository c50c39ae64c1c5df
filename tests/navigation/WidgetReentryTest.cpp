// The widget's picks and grabs called from its own frame (its drawing hooks,
// paintScene's slots, its context hooks) leave that frame alone and answer
// nothing; outside it they answer again.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

enum class Where { DrawScene, PaintScene, InitializeScene, ResizeScene };

// A red square over the whole view, named 9; the probe runs where the case says.
class ProbingWidget : public OGLViewWidget {
 public:
  explicit ProbingWidget(Where where) : where_(where) {
    if (where_ == Where::PaintScene) connect(this, &OGLViewWidget::paintScene, this, [this] { Probe(); });
  }
  int probes = 0;
  bool answered = false;
  bool drew = false;

 protected:
  void drawScene() override {
    if (where_ == Where::DrawScene) Probe();
    drew = true;
    glLoadName(9);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-50, -50, 0);
    glVertex3f(50, -50, 0);
    glVertex3f(50, 50, 0);
    glVertex3f(-50, 50, 0);
    glEnd();
  }
  void initializeScene() override {
    if (where_ == Where::InitializeScene) Probe();
  }
  void resizeScene(int, int) override {
    if (where_ == Where::ResizeScene) Probe();
  }

 private:
  void Probe() {
    ++probes;
    const QPoint centre(width() / 2, height() / 2);
    answered |= worldPointAt(centre).has_value();
    answered |= !objectAt(centre).isEmpty();
    answered |= !grabFrame().isNull();
  }
  Where where_;
};

class WidgetReentry : public testing::TestWithParam<Where> {
 protected:
  void SetUp() override { KeepGLDriverLoaded(); }
};

TEST_P(WidgetReentry, LeavesTheFrameAloneAndAnswersNothingInsideIt) {
  ProbingWidget widget(GetParam());
  widget.setCameraZ(5);
  widget.setViewNear(0.1);
  widget.setViewFar(100);
  widget.resize(200, 150);
  QSignalSpy swapped(&widget, &OGLViewWidget::frameSwapped);
  widget.show();
  ASSERT_TRUE(swapped.wait(10000)) << "no first frame";
  QTest::qWait(50);
  widget.resize(210, 150);  // the size's hook again, after a finished frame
  QTest::qWait(100);
  EXPECT_GE(widget.probes, 1);
  EXPECT_FALSE(widget.answered) << "an answer from inside the frame";
  const QImage frame = widget.grabFrame();
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() / 2), qRgb(255, 0, 0)) << "the frame was lost";
  EXPECT_EQ(widget.objectAt(QPoint(100, 75)), QList<quint32>{9});
  EXPECT_TRUE(widget.worldPointAt(QPoint(100, 75)));
}

std::string HookName(const testing::TestParamInfo<Where>& info) {
  static const char* const names[] = {"drawScene", "paintScene", "initializeScene", "resizeScene"};
  return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Hooks, WidgetReentry,
                         testing::Values(Where::DrawScene, Where::PaintScene, Where::InitializeScene,
                                         Where::ResizeScene),
                         HookName);

}  // namespace
