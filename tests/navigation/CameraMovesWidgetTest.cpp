// The widget's camera moves on a real view, checked by the frame's pixels and
// by the camera's values: the fit by a drawn sphere, zoom toward the cursor,
// the standard views by a cube with a colour per face, the projection, undo
// and redo, a glide's frames, and the touchpad's and touch screen's gestures.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <map>
#include <set>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"
#include "tests/support/RealInput.h"

namespace {

// What the scene draws: a flat sphere, a cube with a colour per face, or a
// slanted floor whose depth differs at every pixel.
enum class Scene { Sphere, Cube, Floor };

// The cube's faces: +X red, -X cyan, +Y green, -Y magenta, +Z blue, -Z yellow.
const QColor kPlusX(255, 0, 0), kMinusX(0, 255, 255), kPlusY(0, 255, 0), kMinusY(255, 0, 255), kPlusZ(0, 0, 255),
    kMinusZ(255, 255, 0);
// No scene draws in black, so a pixel of any other colour belongs to the scene. Show gives the
// widget this same colour as its background.
const QColor kBackground(0, 0, 0);

// Emits one face of a cube of side 1 about the origin; call it between glBegin(GL_QUADS) and
// glEnd. n points outward, and u and v span the face. With n = (1, 0, 0) and u, v along Y and Z,
// the corner a = -1, b = -1 becomes (0.5, -0.5, -0.5).
void Face(const QColor& c, const QVector3D& n, const QVector3D& u, const QVector3D& v) {
  glColor3f(c.redF(), c.greenF(), c.blueF());
  // The four corners run round the face's edge; in another order the quad would cross itself.
  for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
    const QVector3D p = (n + u * a + v * b) * 0.5f;
    glVertex3f(p.x(), p.y(), p.z());
  }
}

// The view under test with a scene of its own. drawScene reads the public fields at each draw, so
// a test may change them between two frames.
class MovesWidget : public OGLViewWidget {
 public:
  Scene scene = Scene::Sphere;
  QVector3D centre;
  float radius = 1.0f;

 protected:
  void drawScene() override {
    // Without lighting the glColor values reach the frame unshaded, which the exact colour
    // comparisons below need.
    glDisable(GL_LIGHTING);
    // The faces are not wound alike: +X and -X pass the same u and v, so one of them runs
    // clockwise seen from outside and culling would drop it.
    glDisable(GL_CULL_FACE);
    switch (scene) {
      case Scene::Sphere: {
        glColor3f(1, 1, 1);
        // The push and pop keep the translation to the sphere's centre out of whatever is drawn
        // afterwards.
        glPushMatrix();
        glTranslatef(centre.x(), centre.y(), centre.z());
        GLUquadric* quadric = gluNewQuadric();
        // So many slices and stacks keep the outline round: at a radius of 100 pixels the facets
        // stray from the true circle by less than 0.01 pixel, far below the tests' tolerance of 1.
        gluSphere(quadric, radius, 256, 128);
        gluDeleteQuadric(quadric);
        glPopMatrix();
        break;
      }
      case Scene::Cube:
        // The name the picking test expects back from objectAt. It has to be loaded before
        // glBegin, as OpenGL rejects the call between glBegin and glEnd.
        glLoadName(5);
        glBegin(GL_QUADS);
        Face(kPlusX, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        Face(kMinusX, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        Face(kPlusY, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
        Face(kMinusY, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
        Face(kPlusZ, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
        Face(kMinusZ, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
        glEnd();
        break;
      case Scene::Floor:
        glColor3f(0.8f, 0.6f, 0.2f);
        glBegin(GL_QUADS);
        // The floor climbs from y = -1 at z = 5 to y = 1 at z = -20, or 0.08 per unit. From the
        // starting camera at (0, 0, 5) the straight view ahead meets it at z = -7.5, and the
        // picture's top shows background above its far edge.
        glVertex3f(-20, -1, 5);
        glVertex3f(20, -1, 5);
        glVertex3f(20, 1, -20);
        glVertex3f(-20, 1, -20);
        glEnd();
        break;
    }
  }
};

// Camera, target and projection as the widget holds them.
struct Pose {
  // Equality compares these values exactly, with no tolerance, which is what the undo and glide
  // tests ask for. The view angle and the near and far planes are not part of a pose.
  QVector3D position, rotation, target;
  OGLViewWidget::Projection projection;
  friend bool operator==(const Pose&, const Pose&) = default;
};

// GoogleTest prints a Pose through this operator when a comparison fails; it finds it because it
// stands in the same namespace as Pose.
std::ostream& operator<<(std::ostream& out, const Pose& p) {
  return out << "camera (" << p.position.x() << ", " << p.position.y() << ", " << p.position.z() << ") rotation ("
             << p.rotation.x() << ", " << p.rotation.y() << ", " << p.rotation.z() << ") target (" << p.target.x()
             << ", " << p.target.y() << ", " << p.target.z() << ") projection " << int(p.projection);
}

// The bounding box of the pixels that are not the background.
struct Extent {
  // The starting bounds are inside out, so the first pixel found sets all four. With no pixel
  // found they stay so and the half sizes mean nothing; pixels == 0 tells that case.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, pixels = 0;
  // Both bounds are inclusive, hence the + 1: columns 10 to 12 are three pixels, half of which is
  // 1.5.
  double HalfWidth() const { return (right - left + 1) / 2.0; }
  double HalfHeight() const { return (bottom - top + 1) / 2.0; }
};

Extent ExtentOf(const QImage& image) {
  Extent e;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // QColor built from a QRgb ignores the alpha, so a frame's alpha values cannot make a
      // background pixel count as drawn.
      if (QColor(image.pixel(x, y)) == kBackground) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
      ++e.pixels;
    }
  return e;
}

class CameraMoves : public testing::Test {
 protected:
  void SetUp() override { KeepGLDriverLoaded(); }
  // This body runs before the members are destroyed, so the call comes while the widget still
  // exists.
  ~CameraMoves() override { KeepGLDriverLoaded(); }

  // Builds a fresh widget and waits until it has drawn. A test may call it again, as the loops
  // over projections do; the former widget is then destroyed and its pose and undo steps go with
  // it.
  void Show(int width, int height, Scene scene) {
    widget = std::make_unique<MovesWidget>();
    widget->scene = scene;
    widget->resize(width, height);
    widget->move(30, 20);
    widget->setBackgroundColor(kBackground);
    // With the target at the origin this gives the distance of 5 and the view along -Z from which
    // the tests reckon their numbers.
    widget->setCameraPosition(QVector3D(0, 0, 5));
    widget->setViewFar(100);
    widget->setNavigation(OGLViewWidget::Orbit);
    // The spy is attached before show() so that no early frame escapes it.
    QSignalSpy frames(widget.get(), &OGLViewWidget::paintScene);
    widget->show();
    ASSERT_TRUE(frames.wait(10000));
    Settle();
  }

  // Lets the event loop run so that queued paints, timers and input take effect. Each round sleeps
  // 5 ms after its events, so the default 20 rounds last at least about 100 ms; Settle(1) serves
  // as the step of a polling loop.
  static void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }

  Pose Now() const {
    return {widget->cameraPosition(), widget->cameraRotation(), widget->navigationTarget(), widget->projection()};
  }

  double Distance() const { return (widget->cameraPosition() - widget->navigationTarget()).length(); }

  // The sign of notches gives the direction: positive zooms in, and zero sends nothing. Each notch
  // is an event of its own with an angle delta of 120, the usual single step. sendEvent delivers
  // at once, so the pose can be read right after the call.
  void Wheel(QPoint at, int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
      QWheelEvent e(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(widget.get(), &e);
    }
  }

  // Sends one gesture event at the widget's centre. What value means depends on the type: a
  // relative change for zoom, degrees for rotation. The pan carries its movement in delta instead.
  void Gesture(Qt::NativeGestureType type, double value, QPointF delta = {}) {
    // The events hold a pointer to the device, so it is static and outlives them.
    static const QPointingDevice touchpad("touchpad", 77, QInputDevice::DeviceType::TouchPad,
                                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position,
                                          2, 0);
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QNativeGestureEvent e(type, &touchpad, 2, at, at, widget->mapToGlobal(at), value, delta);
    QCoreApplication::sendEvent(widget.get(), &e);
  }

  std::unique_ptr<MovesWidget> widget;
};

// --- Fit

struct FitCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  int width, height;  // which axis limits
  OGLViewWidget::Projection projection;
  QVector3D centre;
  float radius;
};

class Fit : public CameraMoves, public testing::WithParamInterface<FitCase> {};

// Measures the drawn sphere and compares it with the radius the margin asks for. On a 320 by 200
// frame the height limits and the half extent is 100 pixels, so a margin of 0.1, say, would put
// the outline 90 pixels from the centre.
TEST_P(Fit, TheSphereTouchesTheMarginOnTheLimitingAxisAndShowsWhole) {
  const FitCase& c = GetParam();
  Show(c.width, c.height, Scene::Sphere);
  widget->centre = c.centre;
  widget->radius = c.radius;
  // With no duration a move takes effect within the call, so the pose read afterwards is already
  // the final one.
  widget->setTransitionDuration(0);
  widget->setProjection(c.projection);
  widget->setSceneCenter(c.centre);
  widget->setSceneRadius(c.radius);
  widget->setCameraRotationY(20);  // the fit keeps the direction
  const QVector3D rotation = widget->cameraRotation();
  widget->showEntireScene();
  Settle();
  const QImage frame = widget->grabFrame();
  const Extent e = ExtentOf(frame);
  ASSERT_GT(e.pixels, 0);
  EXPECT_EQ(widget->navigationTarget(), c.centre);
  EXPECT_EQ(widget->cameraRotation(), rotation);
  // The sphere's outline at (1 - margin) of the half extent on the narrower axis.
  const bool vertical = frame.height() <= frame.width();
  const double half = (vertical ? frame.height() : frame.width()) / 2.0;
  const double expected = (1.0 - widget->fitMargin()) * half;
  EXPECT_NEAR(vertical ? e.HalfHeight() : e.HalfWidth(), expected, 1.0);
  // Whole: a disc, as wide as high, centred, none of it clipped by the planes.
  EXPECT_NEAR(e.HalfWidth(), e.HalfHeight(), 1.0);
  // The + 1 again accounts for the inclusive right bound: columns 0 to 319 have their middle at
  // 160, half the frame's width.
  EXPECT_NEAR((e.left + e.right + 1) / 2.0, frame.width() / 2.0, 1.0);
  EXPECT_NEAR((e.top + e.bottom + 1) / 2.0, frame.height() / 2.0, 1.0);
  // The box alone would also accept a square; the count of pixels tells a disc, since a full
  // square would have about 27 percent more than the disc's area.
  EXPECT_NEAR(e.pixels, M_PI * expected * expected, 0.02 * M_PI * expected * expected);
}

// The unit spheres lie off the origin, so a fit that ignored the scene's centre would fail. Those
// of radius 50 need more depth: in perspective the camera stands outside the sphere, so its far
// side is over 100 away, past the far plane Show sets.
INSTANTIATE_TEST_SUITE_P(
    Widget, Fit,
    testing::Values(FitCase{"WidePerspective", 320, 200, OGLViewWidget::Perspective, {0.3f, -0.2f, 0.1f}, 1},
                    FitCase{"TallPerspective", 200, 320, OGLViewWidget::Perspective, {0.3f, -0.2f, 0.1f}, 1},
                    FitCase{"WideOrthographic", 320, 200, OGLViewWidget::Orthographic, {0.3f, -0.2f, 0.1f}, 1},
                    FitCase{"TallOrthographic", 200, 320, OGLViewWidget::Orthographic, {0.3f, -0.2f, 0.1f}, 1},
                    FitCase{"LargePerspective", 320, 200, OGLViewWidget::Perspective, {0, 0, 0}, 50},
                    FitCase{"LargeOrthographic", 200, 320, OGLViewWidget::Orthographic, {0, 0, 0}, 50}),
    [](const testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

TEST_F(CameraMoves, ALargeSphereWidensTheDefaultFarPlane) {
  Show(320, 200, Scene::Sphere);
  widget->setViewFar(10);
  widget->radius = 50;
  widget->setSceneRadius(50);
  widget->setTransitionDuration(0);
  widget->showEntireScene();
  Settle();
  const Extent e = ExtentOf(widget->grabFrame());
  // The two planes must enclose the sphere, whose nearest point lies at Distance() - 50 and whose
  // farthest at Distance() + 50.
  EXPECT_GT(widget->viewFar(), Distance() + 50);
  EXPECT_LT(widget->viewNear(), Distance() - 50);
  EXPECT_NEAR(e.HalfWidth(), e.HalfHeight(), 1.0) << "the sphere is clipped";
}

TEST_F(CameraMoves, TheProgramsMovesWorkWithTheInputNavigationOff) {
  Show(320, 200, Scene::Sphere);
  widget->setNavigation(OGLViewWidget::NoNavigation);
  widget->setTransitionDuration(0);
  widget->setCameraPosition(QVector3D(0, 0, 40));  // far off: the sphere small
  widget->showEntireScene();
  EXPECT_LT(Distance(), 5.0) << "no fit";
  widget->setStandardView(OGLViewWidget::TopView);
  // The absolute value leaves the sign of the pitch open; here it matters only that the camera
  // looks straight along the vertical axis.
  EXPECT_NEAR(std::abs(widget->cameraRotationX()), 90.0f, 1.5f) << "no standard view";
  ASSERT_TRUE(widget->canUndoView());
  // Takes back the standard view alone, which leaves the fit's pose with its pitch of 0.
  widget->undoView();
  EXPECT_NEAR(widget->cameraRotationX(), 0.0f, 1e-3f) << "no undo";
  // The input itself stays off.
  const QVector3D before = widget->cameraPosition();
  QWheelEvent wheel(QPointF(160, 100), widget->mapToGlobal(QPointF(160, 100)), {}, QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget.get(), &wheel);
  EXPECT_EQ(widget->cameraPosition(), before);
}

// --- Zoom toward the cursor

TEST_F(CameraMoves, TheWheelZoomsTowardThePointUnderTheCursorAndBackExactly) {
  for (const auto projection : {OGLViewWidget::Perspective, OGLViewWidget::Orthographic}) {
    SCOPED_TRACE(int(projection));
    Show(320, 240, Scene::Floor);
    widget->setProjection(projection);
    widget->setZoomToCursor(true);
    // Draws a frame in the projection just set before the depth under the cursor is asked for.
    widget->grabFrame();
    const QPoint at(80, 170);
    const std::optional<QVector3D> before = widget->worldPointAt(at);
    ASSERT_TRUE(before);
    const Pose start = Now();
    Wheel(at, 3);
    widget->grabFrame();
    const std::optional<QVector3D> after = widget->worldPointAt(at);
    ASSERT_TRUE(after);
    // Half a pixel at the point's distance: the view's height there over its pixels.
    const double depth = (*before - widget->cameraPosition()).length();
    // The view is 2 * d * tan(angle / 2) high at distance d; half of one pixel's share is d *
    // tan(angle / 2) / height. M_PI / 360 halves the angle and turns it into radians. For 60
    // degrees, d = 10 and 240 pixels that is about 0.024. In orthographic the scale is the same at
    // any depth and comes from the target's distance.
    const double half_pixel = projection == OGLViewWidget::Perspective
                                  ? depth * std::tan(widget->viewAngle() * M_PI / 360.0) / widget->height()
                                  : Distance() * std::tan(widget->viewAngle() * M_PI / 360.0) / widget->height();
    EXPECT_LT((*after - *before).length(), 2 * half_pixel) << "the point left the cursor";
    // At 0.9 a notch, the factor the background test below checks, three notches leave 0.729 of
    // the distance, which is under 0.8.
    EXPECT_LT(Distance(), (start.position - start.target).length() * 0.8);
    EXPECT_NE(widget->navigationTarget(), start.target) << "the target moves with the zoom";
    Wheel(at, -3);
    const Pose back = Now();
    EXPECT_NEAR((back.position - start.position).length(), 0, 1e-5);
    EXPECT_NEAR((back.target - start.target).length(), 0, 1e-5);
    EXPECT_EQ(back.rotation, start.rotation);
  }
}

TEST_F(CameraMoves, OnTheBackgroundTheWheelZoomsTowardTheTarget) {
  Show(320, 240, Scene::Sphere);
  widget->setZoomToCursor(true);
  widget->grabFrame();
  const QVector3D target = widget->navigationTarget();
  const double distance = Distance();
  // The corner pixel lies outside the sphere's picture, so there is no point to zoom toward. Two
  // notches give 0.9 * 0.9 = 0.81, taking the distance from 5 to 4.05.
  Wheel(QPoint(5, 5), 2);
  EXPECT_EQ(widget->navigationTarget(), target);
  EXPECT_NEAR(Distance(), distance * 0.81, 1e-5);
}

// --- Projection and standard views

TEST_F(CameraMoves, SwitchingTheProjectionKeepsTheTargetsPlaneAndComesBack) {
  Show(320, 240, Scene::Cube);
  widget->setTransitionDuration(0);
  const QImage perspective = widget->grabFrame();
  // The cube's front face lies 0.5 before the target: move the target onto it.
  widget->setNavigationTarget(QVector3D(0, 0, 0.5f));
  // The camera moves by the same 0.5 as the target, so the distance stays 5 and the direction
  // stays along -Z. The front face now lies in the plane whose size must survive the switch, and
  // in perspective it hides the rest of the cube.
  widget->setCameraPosition(QVector3D(0, 0, 5.5f));
  const Extent front = ExtentOf(widget->grabFrame());
  widget->setProjection(OGLViewWidget::Orthographic);
  const Extent flat = ExtentOf(widget->grabFrame());
  EXPECT_NEAR(flat.HalfWidth(), front.HalfWidth(), 1.0);
  EXPECT_NEAR(flat.HalfHeight(), front.HalfHeight(), 1.0);
  widget->setProjection(OGLViewWidget::Perspective);
  EXPECT_EQ(ExtentOf(widget->grabFrame()).pixels, front.pixels);
  (void)perspective;
}

TEST_F(CameraMoves, PickingWorksInOrthographic) {
  Show(320, 240, Scene::Cube);
  widget->setProjection(OGLViewWidget::Orthographic);
  widget->grabFrame();
  // The front face at z = 0.5; the half height at the target's distance 5.
  const double half_height = 5 * std::tan(widget->viewAngle() * M_PI / 360.0);
  // Ten pixels right of the centre (160, 120) and ten above it, well inside the front face.
  const QPoint at(170, 110);
  const std::optional<QVector3D> p = widget->worldPointAt(at);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->z(), 0.5, 1e-3);
  // The + 0.5 takes the pixel's centre: 170.5 - 160 = 10.5 pixels to the right. Pixels are square,
  // so the half height of 120 pixels gives the scale for x as well.
  EXPECT_NEAR(p->x(), (at.x() + 0.5 - 160) / 120.0 * half_height, 0.01);
  // Widget rows count downward and world y upward, so the row is subtracted: 120 - 110.5 = 9.5
  // pixels up.
  EXPECT_NEAR(p->y(), (120 - at.y() - 0.5) / 120.0 * half_height, 0.01);
  EXPECT_EQ(widget->objectAt(at), QList<quint32>{5});
  // Two pixels above the face's top edge: on the background in orthographic,
  // inside the nearer face's larger picture in perspective.
  const QPoint outside(160, 120 - int(0.5 / half_height * 120) - 2);
  EXPECT_EQ(widget->objectAt(outside), QList<quint32>{}) << "the pick drew a perspective frame";
  EXPECT_FALSE(widget->worldPointAt(outside));
  // In perspective the face is 4.5 from the camera and the target 5, so it appears 5 / 4.5, about
  // 1.11 times as large. An edge 29 pixels above the centre would move to about 32, beyond the
  // tested point at 31.
  widget->setProjection(OGLViewWidget::Perspective);
  widget->grabFrame();
  EXPECT_EQ(widget->objectAt(outside), QList<quint32>{5});
}

TEST_F(CameraMoves, EachStandardViewShowsItsFacesOfTheCube) {
  Show(240, 240, Scene::Cube);
  widget->setTransitionDuration(0);
  struct Case {
    OGLViewWidget::StandardView view;
    std::vector<QColor> faces;
  };
  const Case cases[] = {{OGLViewWidget::FrontView, {kPlusZ}},     {OGLViewWidget::BackView, {kMinusZ}},
                        {OGLViewWidget::LeftView, {kMinusX}},     {OGLViewWidget::RightView, {kPlusX}},
                        {OGLViewWidget::TopView, {kPlusY}},       {OGLViewWidget::BottomView, {kMinusY}},
                        {OGLViewWidget::IsometricView, {kPlusX, kPlusY, kPlusZ}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.view));
    widget->setCameraRotation(QVector3D(10, 30, 0));  // somewhere else first
    widget->setStandardView(c.view);
    const QImage frame = widget->grabFrame();
    std::map<QRgb, int> seen;
    int drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (QColor(frame.pixel(x, y)) != kBackground) {
          // Forces the alpha to opaque so that the keys match QColor::rgb(), which the expected
          // set is built from.
          ++seen[frame.pixel(x, y) | 0xff000000u];
          ++drawn;
        }
    // The faces seen fill the picture; a hidden face's silhouette edge may
    // win a stray pixel where two faces meet, no more.
    std::set<QRgb> shown;
    // A colour counts from over one percent of the drawn pixels; in the isometric view each of the
    // three faces covers about a third, far above that.
    for (const auto& [colour, pixels] : seen)
      if (pixels > drawn / 100) shown.insert(colour);
    std::set<QRgb> expected;
    for (const QColor& f : c.faces) expected.insert(f.rgb());
    EXPECT_EQ(shown, expected);
    EXPECT_NEAR(Distance(), 5.0, 1e-4) << "the view keeps the distance";
  }
  // Top: -Z is up on the screen, so a point at -Z on the top face lands above the centre.
  widget->setStandardView(OGLViewWidget::TopView);
  widget->grabFrame();
  const std::optional<QVector3D> above = widget->worldPointAt(QPoint(120, 90));
  ASSERT_TRUE(above);
  EXPECT_LT(above->z(), 0);
}

TEST_F(CameraMoves, TheNumberPadGivesTheStandardViewsAndSwitchesTheProjection) {
  Show(240, 240, Scene::Cube);
  widget->setTransitionDuration(0);
  // Presses a key as the number pad sends it, with the keypad modifier added, then draws a frame
  // and returns its centre pixel, which names the face turned toward the camera.
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(widget.get(), key, mods | Qt::KeypadModifier);
    const QImage frame = widget->grabFrame();
    return QColor(frame.pixel(frame.width() / 2, frame.height() / 2));
  };
  EXPECT_EQ(press(Qt::Key_3, {}), kPlusX);
  EXPECT_EQ(press(Qt::Key_3, Qt::ControlModifier), kMinusX);
  EXPECT_EQ(press(Qt::Key_7, {}), kPlusY);
  EXPECT_EQ(press(Qt::Key_7, Qt::ControlModifier), kMinusY);
  EXPECT_EQ(press(Qt::Key_1, Qt::ControlModifier), kMinusZ);
  EXPECT_EQ(press(Qt::Key_1, {}), kPlusZ);
  // The returned colour is of no use here: the same face stays in front, and the projection is
  // read from the widget instead.
  press(Qt::Key_5, {});
  EXPECT_EQ(widget->projection(), OGLViewWidget::Orthographic);
  press(Qt::Key_5, {});
  EXPECT_EQ(widget->projection(), OGLViewWidget::Perspective);
}

// --- Undo and redo

TEST_F(CameraMoves, UndoAndRedoRestoreEveryMoveExactly) {
  Show(320, 240, Scene::Floor);
  widget->setTransitionDuration(0);
  QSignalSpy can_undo(widget.get(), &OGLViewWidget::canUndoViewChanged);
  QSignalSpy can_redo(widget.get(), &OGLViewWidget::canRedoViewChanged);
  EXPECT_FALSE(widget->canUndoView());
  // poses[0] is the start and poses[i] the pose after step i. The six moves below thus give seven
  // entries, each of which undo and redo must meet again.
  std::vector<Pose> poses{Now()};
  const auto moved = [&] { poses.push_back(Now()); };
  // Press, five moves and release together form one drag and must make one undo step; a step per
  // move event would put the poses below out of line.
  QTest::mousePress(widget.get(), Qt::LeftButton, {}, QPoint(100, 100));
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(widget.get(), QPoint(100 + 9 * i, 100 + 4 * i));
  QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, QPoint(145, 120));
  moved();
  Wheel(QPoint(160, 120), 3);  // one burst, one step
  moved();
  widget->setStandardView(OGLViewWidget::IsometricView);
  moved();
  widget->setProjection(OGLViewWidget::Orthographic);
  moved();
  widget->setSceneRadius(3);
  widget->showEntireScene();
  moved();
  QTest::keyClick(widget.get(), Qt::Key_Left);
  moved();
  EXPECT_TRUE(widget->canUndoView());
  // Six moves, yet one signal: the state changed from false to true at the first and stayed there.
  EXPECT_EQ(can_undo.count(), 1);
  // Walks from the last pose to the start: with seven entries i runs from 6 to 1, and each undo is
  // compared with the entry before it.
  for (std::size_t i = poses.size() - 1; i > 0; --i) {
    widget->undoView();
    EXPECT_EQ(Now(), poses[i - 1]) << "undo to step " << i - 1;
  }
  EXPECT_FALSE(widget->canUndoView());
  EXPECT_TRUE(widget->canRedoView());
  for (std::size_t i = 1; i < poses.size(); ++i) {
    widget->redoView();
    EXPECT_EQ(Now(), poses[i]) << "redo to step " << i;
  }
  EXPECT_FALSE(widget->canRedoView());
  // A new move after an undo drops what was undone.
  widget->undoView();
  widget->setStandardView(OGLViewWidget::TopView);
  EXPECT_FALSE(widget->canRedoView());
  EXPECT_GE(can_redo.count(), 2);
}

// --- Glides

TEST_F(CameraMoves, AGlideDrawsPosesInBetweenAndEndsExactlyOnTheMove) {
  Show(240, 240, Scene::Cube);
  widget->setTransitionDuration(0);
  widget->setStandardView(OGLViewWidget::RightView);
  // The move is first made without a glide to learn its exact end, then undone, so that the glide
  // below starts from a known pose toward a known one.
  const Pose end = Now();
  widget->undoView();
  const Pose start = Now();
  widget->setTransitionDuration(400);
  std::vector<Pose> frames;
  // Records the pose at each frame shown, which gives the path of the glide in the order it was
  // seen.
  QObject::connect(widget.get(), &OGLViewWidget::frameSwapped, [&] { frames.push_back(Now()); });
  widget->setStandardView(OGLViewWidget::RightView);
  EXPECT_EQ(Now(), start) << "a glide begins with the next frame";
  QElapsedTimer clock;
  clock.start();
  while (Now() != end && clock.elapsed() < 5000) Settle(1);
  Settle();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back(), end) << "the last frame is the move's end";
  // A low bound for 400 ms, so a slow machine passes too; a jump straight to the end would give
  // fewer.
  EXPECT_GE(frames.size(), 5u) << "one pose per frame";
  // The yaw goes frame by frame to the right view's (-90), never back.
  ASSERT_EQ(end.rotation.y(), -90.0f);
  // Equal neighbours are allowed, since a frame may be drawn again without the pose having moved
  // on.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i].rotation.y(), frames[i - 1].rotation.y());
  const std::size_t drawn = frames.size();
  Settle();
  // One extra frame is tolerated, as a repaint may still have been pending.
  EXPECT_LE(frames.size(), drawn + 1) << "frames kept coming after the glide";
}

TEST_F(CameraMoves, APressOrAWheelNotchEndsAGlideWhereItStands) {
  for (const bool wheel : {false, true}) {
    SCOPED_TRACE(wheel ? "wheel" : "press");
    Show(240, 240, Scene::Cube);
    // Long enough that the glide is still under way when the fourth frame has been seen and the
    // input arrives.
    widget->setTransitionDuration(1000);
    std::vector<Pose> frames;
    QObject::connect(widget.get(), &OGLViewWidget::frameSwapped, [&] { frames.push_back(Now()); });
    widget->setStandardView(OGLViewWidget::TopView);
    QElapsedTimer clock;
    clock.start();
    while (frames.size() < 4 && clock.elapsed() < 5000) Settle(1);
    Pose stopped;
    if (wheel) {
      // No events are processed between this reading and the notch, so no frame can come between
      // them. A wheel step keeps the direction, so the rotation must be the same on both sides.
      const Pose before = Now();
      Wheel(QPoint(5, 5), 1);  // on the background: toward the target, direction kept
      stopped = Now();
      EXPECT_EQ(stopped.rotation, before.rotation) << "the notch did not start from where the glide stood";
    } else {
      QTest::mousePress(widget.get(), Qt::LeftButton, {}, QPoint(120, 120));
      stopped = Now();
    }
    // At least about 300 ms, in which a glide still running would have visibly changed the pose.
    Settle(60);
    if (!wheel) QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, QPoint(120, 120));
    EXPECT_EQ(Now(), stopped) << "the glide went on";
    // The top view's pitch is 90 and the start's 0, so a value strictly between them shows that
    // the glide had begun and had not finished.
    EXPECT_GT(stopped.rotation.x(), 0.0f);
    EXPECT_LT(stopped.rotation.x(), 90.0f) << "the glide did not stop half way";
  }
}

// --- Recentring, with real input

TEST_F(CameraMoves, ADoubleClickRecentresOnTheDrawnPointAndNotOnTheBackground) {
  Show(320, 240, Scene::Floor);
  widget->setTransitionDuration(0);
  const TRealInput input(widget->view()->OwnSurface());
  widget->grabFrame();
  const Pose start = Now();
  input.DoubleClick(QPoint(5, 5));
  Settle();
  EXPECT_EQ(Now(), start) << "a double click on the background moved the camera";
  const QPoint at(80, 170);
  // Read before the double click, because afterwards the same pixel shows another point.
  const std::optional<QVector3D> point = widget->worldPointAt(at);
  ASSERT_TRUE(point);
  input.DoubleClick(at);
  Settle();
  EXPECT_NEAR((widget->navigationTarget() - *point).length(), 0, 1e-4);
  // Camera and target shift by one vector, so the distance and the direction of view stay as they
  // were.
  EXPECT_NEAR((Now().position - start.position - (*point - start.target)).length(), 0, 1e-4)
      << "the camera moves by the same offset";
  EXPECT_EQ(Now().rotation, start.rotation);
  widget->grabFrame();
  const std::optional<QVector3D> centre = widget->worldPointAt(QPoint(160, 120));
  ASSERT_TRUE(centre);
  // The centre pixel's centre lies half a pixel off the view's centre, which
  // on this grazing floor is a few hundredths.
  EXPECT_LT((*centre - *point).length(), 0.25) << "the point is not at the centre";
}

// --- Gestures, in process

TEST_F(CameraMoves, TheTouchpadsGesturesZoomTurnPanAndFit) {
  Show(320, 240, Scene::Sphere);
  widget->setTransitionDuration(0);
  double distance = Distance();
  Gesture(Qt::ZoomNativeGesture, 0.25);
  // A zoom value of 0.25 means a scale of 1.25, and the distance is divided by it: 5 becomes 4.
  EXPECT_NEAR(Distance(), distance / 1.25, 1e-5);
  const float yaw = widget->cameraRotationY();
  Gesture(Qt::RotateNativeGesture, 10);
  EXPECT_NEAR(widget->cameraRotationY(), yaw + 10, 1e-4);
  const QVector3D target = widget->navigationTarget();
  Gesture(Qt::PanNativeGesture, 0, QPointF(20, 0));
  EXPECT_NE(widget->navigationTarget(), target);
  widget->setSceneRadius(2);
  Gesture(Qt::SmartZoomNativeGesture, 0);
  EXPECT_EQ(widget->navigationTarget(), widget->sceneCenter());
  // Holds the distance the smart zoom chose for radius 2. A fit's distance is proportional to the
  // radius, so showEntireScene at radius 4 must give twice as much if both are the same fit.
  distance = Distance();
  widget->setSceneRadius(4);
  widget->showEntireScene();
  EXPECT_NEAR(Distance(), 2 * distance, 1e-4) << "the smart zoom is the fit";
}

TEST_F(CameraMoves, OneFingerTurnsAndTwoZoomByTheirSpread) {
  Show(320, 240, Scene::Sphere);
  widget->setTransitionDuration(0);
  // Static, so the device is registered with Qt once and stays valid for the rest of the run.
  static QPointingDevice* const touch = QTest::createTouchDevice();
  QPointingDevice& screen = *touch;
  const float yaw = widget->cameraRotationY();
  // The temporary sends its event when it is destroyed at the end of the statement, so each
  // statement is one touch event, and points chained in one statement arrive together.
  QTest::touchEvent(widget.get(), &screen).press(0, QPoint(100, 100));
  QTest::touchEvent(widget.get(), &screen).move(0, QPoint(140, 100));
  QTest::touchEvent(widget.get(), &screen).release(0, QPoint(140, 100));
  Settle();
  // The finger travels 40 pixels at half a degree each, which is 20 degrees.
  EXPECT_NEAR(widget->cameraRotationY(), yaw + 40 * 0.5, 1e-3) << "one finger turns as a left drag";
  const double distance = Distance();
  QTest::touchEvent(widget.get(), &screen).press(0, QPoint(110, 120)).press(1, QPoint(210, 120));
  // The spread grows from 100 to 200 pixels while the middle stays at x = 160, so the gesture is a
  // pure zoom without a shift.
  QTest::touchEvent(widget.get(), &screen).move(0, QPoint(60, 120)).move(1, QPoint(260, 120));
  QTest::touchEvent(widget.get(), &screen).release(0, QPoint(60, 120)).release(1, QPoint(260, 120));
  Settle();
  EXPECT_NEAR(Distance(), distance / 2, 1e-4) << "fingers twice as far apart halve the distance";
}

}  // namespace
