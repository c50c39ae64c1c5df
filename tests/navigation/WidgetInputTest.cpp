// OGLViewWidget with real input (xdotool on X11, in-process events on
// Wayland): Qt's handlers and event filters get it, a click takes the focus,
// and navigation turns, zooms and goes home, checked by the frame's pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/navigation/MarkerPixels.h"
#include "tests/support/GLDriver.h"
#include "tests/support/RealInput.h"

namespace {

// The centre of this area, (160, 120), is where the tests expect the marker while the camera looks
// at it. The top-level window is 80 wider and 60 higher, so with the widget at (40, 30) a margin
// of 40 and 30 remains on every side for moves and drags that leave the widget but not the window.
constexpr int kW = 320;
constexpr int kH = 240;

// A flat magenta marker at the target in front of a yellow triangle; both named.
void DrawMarkedScene() {
  // Names are loaded outside glBegin and glEnd, where OpenGL would reject the call. Loading
  // replaces the top of the name stack, so each shape is picked with a single name and not with a
  // growing list.
  glLoadName(1);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 1, 0);
  glVertex3f(-2, -1.5f, -1.5f);
  glVertex3f(0, 1.5f, -1.5f);
  glVertex3f(2, -1.5f, -1.5f);
  glEnd();
  glLoadName(2);
  glColor3f(1, 0, 1);
  glBegin(GL_QUADS);
  glVertex3f(-0.2f, -0.2f, 0);
  glVertex3f(0.2f, -0.2f, 0);
  glVertex3f(0.2f, 0.2f, 0);
  glVertex3f(-0.2f, 0.2f, 0);
  glEnd();
}

// Records what reaches its handlers; `wheel_for_itself` takes the wheel
// without the base class.
class RecordingWidget : public OGLViewWidget {
 public:
  // Entries are kept from the first show onwards, so a test that needs fresh ones clears the list
  // first.
  QStringList seen;
  QPoint last_press;
  bool wheel_for_itself = false;

 protected:
  void drawScene() override { DrawMarkedScene(); }
  void mousePressEvent(QMouseEvent* e) override {
    seen << "press";
    last_press = e->position().toPoint();
    OGLViewWidget::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    seen << "release";
    OGLViewWidget::mouseReleaseEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    seen << "move";
    OGLViewWidget::mouseMoveEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    seen << "double";
    OGLViewWidget::mouseDoubleClickEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    // Logged before the branch, so the entry appears whether or not the base class gets the event.
    seen << QString("wheel %1").arg(e->angleDelta().y());
    if (wheel_for_itself) {
      // Accepting keeps Qt from offering the wheel to the parent widget; returning here keeps it
      // from the navigation in the base class.
      e->accept();
      return;
    }
    OGLViewWidget::wheelEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    seen << QString("key %1").arg(e->key());
    OGLViewWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    seen << "key up";
    OGLViewWidget::keyReleaseEvent(e);
  }
  void enterEvent(QEnterEvent* e) override {
    seen << "enter";
    OGLViewWidget::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    seen << "leave";
    OGLViewWidget::leaveEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    seen << "focus in";
    OGLViewWidget::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    seen << "focus out";
    OGLViewWidget::focusOutEvent(e);
  }
};

// What an event filter on the widget sees.
class FilterLog : public QObject {
 public:
  QList<QEvent::Type> types;
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    types << e->type();
    // False lets the event go on to the widget, so this log and the widget's own can both fill
    // from the same input.
    return false;
  }
};

// The window owns the widget through Qt's parent link and deletes it. Members are destroyed in
// reverse order, so the input goes before the widget whose surface it was given, and the second
// child goes before its parent.
class WidgetInput : public testing::Test {
 protected:
  void SetUp() override {
    KeepGLDriverLoaded();
    top.resize(kW + 80, kH + 60);
    top.move(30, 20);
    widget = new RecordingWidget;
    widget->setParent(&top);
    widget->setGeometry(40, 30, kW, kH);
    widget->setBackgroundColor(Qt::darkCyan);
    widget->setCameraPosition(QVector3D(0, 0, 5));
    widget->installEventFilter(&filter);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setGeometry(0, 0, 20, 20);
    // The spy is connected before the window is shown. If no scene is painted within ten seconds
    // the assertion leaves SetUp, and the test body, which would use a null input, is not run.
    QSignalSpy frames(widget, &OGLViewWidget::paintScene);
    top.show();
    ASSERT_TRUE(frames.wait(10000));
    input = std::make_unique<TRealInput>(widget->view()->OwnSurface());
    input->FocusTopLevel(top.windowHandle());
    Settle();
  }
  ~WidgetInput() override { KeepGLDriverLoaded(); }

  // Lets the input arrive and its frames be drawn.
  static void Settle() {
    // The wait is by time, not by a condition, because input sent from outside the process may not
    // be queued yet. Each round takes about 5 to 15 ms, so the whole takes roughly 100 to 300 ms.
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }
  QImage Picture() {
    Settle();
    return widget->grabFrame();
  }

  QWidget top;
  // Must be declared after the window, whose address it takes as its parent.
  QWidget other{&top};  // takes the focus too
  RecordingWidget* widget = nullptr;
  FilterLog filter;
  std::unique_ptr<TRealInput> input;
};

TEST_F(WidgetInput, QtsHandlersAndEventFiltersGetTheInputAndAClickTakesTheFocus) {
  EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus);
  // Puts the focus elsewhere first, so that the click has something to change.
  other.setFocus();
  Settle();
  EXPECT_NE(top.focusWidget(), widget);
  input->Click(QPoint(50, 40));
  Settle();
  EXPECT_EQ(top.focusWidget(), widget);
  // Weston's headless backend activates no window, so only X11 tells of the focus.
  if (!OnWayland()) {
    EXPECT_TRUE(widget->hasFocus());
    EXPECT_TRUE(widget->seen.contains("focus in"));
  }
  // Checked before the double click below, whose own press would overwrite the position.
  EXPECT_EQ(widget->last_press, QPoint(50, 40)) << "logical pixels of the widget";
  input->Wheel(QPoint(60, 60), 1);
  input->Wheel(QPoint(60, 60), -1);
  input->Key("Left", Qt::Key_Left);
  input->DoubleClick(QPoint(70, 50));
  Settle();
  // One wheel notch is 120 in Qt's units of an eighth of a degree, that is 15 degrees, with the
  // sign giving the direction.
  for (const char* what : {"press", "release", "wheel 120", "wheel -120", "double"})
    EXPECT_TRUE(widget->seen.contains(what)) << what << " not in " << widget->seen.join(", ").toStdString();
  EXPECT_TRUE(widget->seen.contains(QString("key %1").arg(Qt::Key_Left))) << widget->seen.join(", ").toStdString();
  EXPECT_TRUE(widget->seen.contains("key up"));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::Wheel, QEvent::KeyPress, QEvent::KeyRelease})
    EXPECT_TRUE(filter.types.contains(type)) << "the event filter missed " << int(type);
}

TEST_F(WidgetInput, ThePointerEnteringAndLeavingReachesTheHandlers) {
  if (OnWayland()) GTEST_SKIP() << "Weston's headless backend has no pointer to move";
  // Parks the pointer in the margin and then clears the log, so that the enter entry can only come
  // from the move that follows.
  input->MoveTo(QPoint(-20, -20));
  Settle();
  widget->seen.clear();
  input->MoveTo(QPoint(100, 100));
  Settle();
  input->MoveTo(QPoint(kW + 20, 100));
  Settle();
  EXPECT_TRUE(widget->seen.contains("enter")) << widget->seen.join(", ").toStdString();
  EXPECT_TRUE(widget->seen.contains("leave")) << widget->seen.join(", ").toStdString();
}

TEST_F(WidgetInput, NavigationIsOffByDefaultAndTurningItOnAimsAtTheTarget) {
  // An unknown name gives index -1 and an invalid property, which the assertion below catches.
  const QMetaProperty property = widget->metaObject()->property(widget->metaObject()->indexOfProperty("navigation"));
  ASSERT_TRUE(property.isValid());
  EXPECT_TRUE(property.isDesignable());
  EXPECT_EQ(widget->navigation(), OGLViewWidget::NoNavigation);
  EXPECT_EQ(widget->navigationTarget(), QVector3D(0, 0, 0));
  const QImage off = Picture();
  input->Drag(QPoint(100, 100), QPoint(200, 150), Qt::LeftButton);
  input->Wheel(QPoint(100, 100), 2);
  EXPECT_EQ(Picture(), off) << "navigation off moved the camera";

  QSignalSpy changed(widget, &OGLViewWidget::navigationChanged);
  QSignalSpy target(widget, &OGLViewWidget::navigationTargetChanged);
  QSignalSpy rotation(widget, &OGLViewWidget::cameraRotationXChanged);
  widget->setNavigation(OGLViewWidget::Orbit);
  // Setting the same value again must not signal a second time.
  widget->setNavigation(OGLViewWidget::Orbit);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(rotation.count(), 0) << "a camera aimed at the target already does not move";
  widget->setNavigationTarget(QVector3D(0, 1, 0));
  EXPECT_EQ(target.count(), 1);
  EXPECT_EQ(rotation.count(), 1) << "a new target is aimed at";
  // From (0, 0, 5) the new target is 1 up and 5 ahead, a pitch of about 11 degrees; upwards is
  // negative here.
  EXPECT_LT(widget->cameraRotationX(), 0.0f) << "looking up at it";
}

TEST_F(WidgetInput, OrbitTurnsZoomsAndGoesHomePixelForPixel) {
  widget->setNavigation(OGLViewWidget::Orbit);
  input->Click(QPoint(5, 5));  // the keyboard
  const QImage first = Picture();
  const Marker start = FindMarker(first);
  ASSERT_GT(start.pixels, 50);

  input->Drag(QPoint(100, 100), QPoint(170, 130), Qt::LeftButton);
  const QImage turned = Picture();
  EXPECT_NE(turned, first);
  const Marker centred = FindMarker(turned);
  EXPECT_NEAR(centred.centre.x(), kW / 2.0, 1.5);
  EXPECT_NEAR(centred.centre.y(), kH / 2.0, 1.5);

  // Wheel forward (button 4) brings the camera nearer: a bigger marker.
  int pixels = FindMarker(turned).pixels;
  // Each step is compared with the picture before it, not with the first. Area goes with the
  // square of nearness, so a factor of 1.2 asks for only about a tenth of change in distance.
  for (const int notches : {2, -4}) {
    input->Wheel(QPoint(200, 100), notches);
    const int now = FindMarker(Picture()).pixels;
    if (notches > 0) {
      EXPECT_GT(now, pixels * 1.2);
    } else {
      EXPECT_LT(now, pixels / 1.2);
    }
    pixels = now;
  }
  input->Key("plus", Qt::Key_Plus);
  EXPECT_GT(FindMarker(Picture()).pixels, pixels);
  input->Key("Left", Qt::Key_Left);
  input->Key("Down", Qt::Key_Down);
  const Marker keyed = FindMarker(Picture());
  EXPECT_NEAR(keyed.centre.x(), kW / 2.0, 1.5);
  EXPECT_NEAR(keyed.centre.y(), kH / 2.0, 1.5);
  // The pan moves the marker off the centre, so Home has to undo a shift as well as the turns and
  // zooms before it.
  input->Drag(QPoint(100, 100), QPoint(130, 90), Qt::MiddleButton);

  input->Key("Home", Qt::Key_Home);
  EXPECT_EQ(Picture(), first) << "Home did not restore the first picture";
}

TEST_F(WidgetInput, ASubclassThatSkipsTheBaseHandlerTakesThatInputFromTheNavigation) {
  widget->setNavigation(OGLViewWidget::Orbit);
  widget->wheel_for_itself = true;
  // The comparison is exact: even a slight zoom would change the position.
  const QVector3D before = widget->cameraPosition();
  input->Wheel(QPoint(100, 100), 3);
  Settle();
  EXPECT_TRUE(widget->seen.contains("wheel 120"));
  EXPECT_EQ(widget->cameraPosition(), before);
}

TEST_F(WidgetInput, ADragReleasedOutsideTheViewEndsThere) {
  widget->setNavigation(OGLViewWidget::Orbit);
  // The release comes 30 pixels beyond the right edge, still inside the window's margin.
  input->DragOut(QPoint(100, 100), QPoint(kW + 30, 120));
  Settle();
  const QVector3D after_drag = widget->cameraRotation();
  EXPECT_NE(after_drag, QVector3D(0, 0, 0)) << "the drag turned nothing";
  // Back in without a button: nothing turns.
  input->MoveTo(QPoint(150, 150));
  // The first move only brings the pointer back; this one travels 90 pixels each way inside the
  // view and would turn the camera if the drag were still held.
  input->MoveTo(QPoint(60, 60));
  Settle();
  EXPECT_EQ(widget->cameraRotation(), after_drag);
}

TEST_F(WidgetInput, PickingNamesTheMarkerAndGivesItsPoint) {
  Picture();
  const QPoint centre(kW / 2, kH / 2);
  // The yellow triangle, named 1, also lies under this pixel, but at z -1.5 it is behind the
  // marker at z 0, so the nearer name wins.
  EXPECT_EQ(widget->objectAt(centre), QList<quint32>{2});
  const std::optional<QVector3D> p = widget->worldPointAt(centre);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->z(), 0.0f, 1e-3);
  // The corner shows only background, which gives an empty list of names and no point, not a point
  // at some far depth.
  EXPECT_EQ(widget->objectAt(QPoint(3, 3)), QList<quint32>{});
  EXPECT_FALSE(widget->worldPointAt(QPoint(3, 3)));
}

}  // namespace
