// Navigation driven by real input (xdotool on X11, in-process events on
// Wayland), checked by the pixels that reach the screen: a magenta marker at
// the target, in front of a scene.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QPointF>

#include "components/OGLNavigation.h"
#include "tests/navigation/MarkerPixels.h"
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

// What the view's published events told.
struct EventLog {
  QStringList seen;
  void Wheel(TObject*, TShiftState shift, int angle, int pixel, int x, int y) {
    seen << QString("wheel %1 %2 at %3,%4%5").arg(angle).arg(pixel).arg(x).arg(y).arg(shift & ssCtrl ? " ctrl" : "");
  }
  void DblClick(TObject*) { seen << "double"; }
  void KeyDown(TObject*, TKey key, TShiftState) { seen << QString("down %1").arg(key); }
  void KeyUp(TObject*, TKey key, TShiftState) { seen << QString("up %1").arg(key); }
};

TEST_F(RealInput, TheViewsEventsTellOfTheWheelDoubleClicksAndKeys) {
  EventLog log;
  view->SetOnMouseWheel(TMouseWheelEvent::Bind<&EventLog::Wheel>(&log));
  view->SetOnDblClick(TNotifyEvent::Bind<&EventLog::DblClick>(&log));
  view->SetOnKeyDown(TKeyEvent::Bind<&EventLog::KeyDown>(&log));
  view->SetOnKeyUp(TKeyEvent::Bind<&EventLog::KeyUp>(&log));
  input->FocusTopLevel(top.windowHandle());
  input->Click(QPoint(30, 40));  // the keyboard, once Qt has taken the click
  input->Wheel(QPoint(30, 40), 1);
  input->Wheel(QPoint(30, 40), -2);
  input->DoubleClick(QPoint(50, 60));
  Settled();  // the click has given the view the keyboard
  input->Key("Right", Qt::Key_Right);
  Settled();
  const QString all = log.seen.join(", ");
  EXPECT_TRUE(log.seen.contains("wheel 120 0 at 30,40")) << all.toStdString();
  EXPECT_EQ(log.seen.count("wheel -120 0 at 30,40"), 2) << all.toStdString();
  EXPECT_EQ(log.seen.count("double"), 1) << all.toStdString();
  EXPECT_TRUE(log.seen.contains(QString("down %1").arg(Qt::Key_Right))) << all.toStdString();
  EXPECT_TRUE(log.seen.contains(QString("up %1").arg(Qt::Key_Right))) << all.toStdString();
}

TEST_F(RealInput, TheWheelZoomsKeysTurnAndHomeRestoresTheFirstPicture) {
  input->FocusTopLevel(top.windowHandle());
  input->Click(QPoint(5, 5));  // the keyboard; a click turns nothing
  EXPECT_EQ(Settled(), first);
  int pixels = FindMarker(first).pixels;
  for (const int notches : {2, -4, 1}) {
    input->Wheel(QPoint(300, 80), notches);
    const Marker m = FindMarker(Settled());
    if (notches > 0) {
      EXPECT_GT(m.pixels, pixels * 1.1) << notches;
    } else {
      EXPECT_LT(m.pixels, pixels / 1.1) << notches;
    }
    EXPECT_NEAR(m.centre.x(), kCentre.x(), 1.0);
    EXPECT_NEAR(m.centre.y(), kCentre.y(), 1.0);
    pixels = m.pixels;
  }
  struct Key {
    const char* x_name;
    Qt::Key key;
  };
  for (const Key k : {Key{"Left", Qt::Key_Left}, Key{"Up", Qt::Key_Up}, Key{"minus", Qt::Key_Minus}}) {
    const QImage before = Settled();
    input->Key(k.x_name, k.key);
    EXPECT_NE(Settled(), before) << k.x_name;
  }
  input->Drag(QPoint(100, 100), QPoint(180, 40), Qt::LeftButton);
  input->Drag(QPoint(100, 100), QPoint(140, 120), Qt::MiddleButton);
  input->Key("Home", Qt::Key_Home);
  EXPECT_EQ(Settled(), first) << "Home did not restore the first picture";
}

}  // namespace
