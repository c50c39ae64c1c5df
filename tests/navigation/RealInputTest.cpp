// Navigation driven by real input (xdotool on X11, in-process events on
// Wayland), checked by the pixels that reach the screen: a magenta marker at
// the target, in front of a scene.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QPointF>

#include "components/OGLNavigation.h"
#include "tests/support/RealInput.h"
#include "tests/view/ViewFixture.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;
const QPoint kCentre{kW / 2, kH / 2};

// The marker is flat, in the target's plane facing the first camera, so that
// a pan moves all of it as much as the point grabbed on it.
struct MarkedScene {
  void Paint(TObject* /*sender*/) {
    glBegin(GL_TRIANGLES);
    glColor3f(1, 1, 0);
    glVertex3f(-2, -1.5f, -1.5f);
    glVertex3f(0, 1.5f, -1.5f);
    glVertex3f(2, -1.5f, -1.5f);
    glColor3f(0, 0, 1);
    glVertex3f(-1.5f, -1, -1);
    glVertex3f(-1, 1, -1);
    glVertex3f(-0.5f, -1, -1);
    glEnd();
    glColor3f(1, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-0.2f, -0.2f, 0);
    glVertex3f(0.2f, -0.2f, 0);
    glVertex3f(0.2f, 0.2f, 0);
    glVertex3f(-0.2f, 0.2f, 0);
    glEnd();
  }
};

// The marker's pixels: how many, and their centre.
struct Marker {
  int pixels = 0;
  QPointF centre;
};

Marker FindMarker(const QImage& image) {
  Marker m;
  double sx = 0, sy = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) {
        ++m.pixels;
        sx += x + 0.5;
        sy += y + 0.5;
      }
  if (m.pixels) m.centre = QPointF(sx / m.pixels, sy / m.pixels);
  return m;
}

class RealInput : public ViewTest {
 protected:
  void SetUp() override {
    top.move(40, 30);
    camera.Position()->PutZ(5.0f);
    view = NewView(kW, kH);
    view->SetBackgroundColor(clTeal);
    view->SetOnPaint(TNotifyEvent::Bind<&MarkedScene::Paint>(&scene));
    view->SetCamera(&camera);
    navigation.SetView(view);
    ShowAndSettle(*view);
    input = std::make_unique<TRealInput>(view->OwnSurface());
    first = Frame(*view);
  }

  // The picture once the input has been taken and its frames drawn.
  QImage Settled() {
    for (int quiet = 0, seen = view->frames; quiet < 10; seen = view->frames) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
      quiet = view->frames == seen ? quiet + 1 : 0;
    }
    return Frame(*view);
  }

  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  TOGLNavigation navigation{nullptr};
  MarkedScene scene;
  std::unique_ptr<TRealInput> input;
  QImage first;
};

TEST_F(RealInput, TheTargetsMarkerStaysCentredWhileTheSceneTurns) {
  const Marker start = FindMarker(first);
  ASSERT_GT(start.pixels, 100);
  EXPECT_NEAR(start.centre.x(), kCentre.x(), 1.0);
  EXPECT_NEAR(start.centre.y(), kCentre.y(), 1.0);
  // Turns of up to 45 degrees each, where the flat marker still shows well.
  for (const QPoint to : {QPoint(230, 150), QPoint(60, 60), QPoint(200, 200)}) {
    const QImage before = Settled();
    input->Drag(QPoint(150, 120), to, Qt::LeftButton);
    const QImage after = Settled();
    EXPECT_NE(after, before) << "the scene did not turn";
    const Marker m = FindMarker(after);
    EXPECT_NEAR(m.centre.x(), kCentre.x(), 1.5);
    EXPECT_NEAR(m.centre.y(), kCentre.y(), 1.5);
  }
}

TEST_F(RealInput, ThePointUnderTheCursorStaysUnderItWhilePanning) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    bool shift;
    QPoint by;
  };
  for (const Case& c : {Case{"middle", Qt::MiddleButton, false, QPoint(60, 40)},
                        Case{"shift+left", Qt::LeftButton, true, QPoint(-90, 25)}}) {
    SCOPED_TRACE(c.name);
    const Marker before = FindMarker(Settled());
    const QPoint grab = before.centre.toPoint();
    input->Drag(grab, grab + c.by, c.button, c.shift);
    const Marker after = FindMarker(Settled());
    EXPECT_NEAR(after.centre.x(), before.centre.x() + c.by.x(), 1.5);
    EXPECT_NEAR(after.centre.y(), before.centre.y() + c.by.y(), 1.5);
  }
}

}  // namespace
