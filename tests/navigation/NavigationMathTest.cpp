// The navigation's maths against the view's camera transform as GL applies it
// (rebuilt here with QMatrix4x4 from ApplyCamera's calls, not from the
// navigation's formulas).
#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <QVector3D>
#include <cmath>

#include "components/OGLNavigationMath.h"
#include "tests/navigation/CameraMatrices.h"

namespace {

using namespace navigation;
using camera_test::EyeMatrix;
using camera_test::Q;

// In eye space the camera sits at the origin looking down negative Z, so a centred target at
// distance d comes out as (0, 0, -d). The matrices are single precision, which sets the tolerances
// of the tests using this.
QVector3D InEye(const TEyePose& eye, const TPoint3D& world) { return EyeMatrix(eye).map(Q(world)); }

// Pixel, WorldAt and the pan tests share this one view. They have to agree on it, or a point put
// under a pixel would not project back to that pixel.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kAngle = 45.0f;

// Window pixel (y down, as Qt counts) of a world point.
QPointF Pixel(const TEyePose& eye, const TPoint3D& world) {
  // The near and far planes affect depth alone, so their values do not change the pixel returned.
  QMatrix4x4 p;
  p.perspective(kAngle, float(kWidth) / kHeight, 0.1f, 1000.0f);
  const QVector3D ndc = (p * EyeMatrix(eye)).map(Q(world));
  // Mapping has already divided by w, leaving -1 to 1 on each axis with y up; y is flipped for the
  // window. A centred point, (0, 0), lands on pixel (200, 150).
  return {(ndc.x() + 1) * kWidth / 2, (1 - ndc.y()) * kHeight / 2};
}

// The world point at eye depth `depth` on the ray through window pixel `pixel`.
TPoint3D WorldAt(const TEyePose& eye, QPointF pixel, double depth) {
  // Dividing by 360 halves the angle and turns it into radians together. Half of 45 degrees has a
  // tangent of about 0.414, half the view's height at depth 1.
  const double half = std::tan(kAngle * M_PI / 360.0);
  // The inverse of Pixel: the pixel becomes -1 to 1, then is scaled to the view's half width at
  // that depth. At depth 6 the right edge, x = 400, lies about 3.31 to the side.
  const double ex = (2 * pixel.x() / kWidth - 1) * half * kWidth / kHeight * depth;
  const double ey = (1 - 2 * pixel.y() / kHeight) * half * depth;
  // Depth counts forward from the camera, so it enters as negative z before the inverse matrix
  // takes the point back to the world.
  const QVector3D w = EyeMatrix(eye).inverted().map(QVector3D(float(ex), float(ey), float(-depth)));
  return {w.x(), w.y(), w.z()};
}

// Each table's cases are named by their `name` field.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& c) {
  // GoogleTest builds test names from this, so a case's name has to be unique in its table and
  // made of letters, digits or underscores.
  return c.param.name;
}

struct AimCase {
  const char* name;
  TPoint3D position;
  TPoint3D target;
};

class Aim : public testing::TestWithParam<AimCase> {};

// Goes from a position to an orbit with AimAt and back to a camera with PoseOf, then checks
// through the GL matrix that the camera has not moved and has the target straight ahead.
TEST_P(Aim, LooksAtTheTargetFromWhereTheCameraStandsWithNoRoll) {
  const AimCase& c = GetParam();
  const std::optional<TOrbit> orbit = AimAt(c.position, c.target);
  // The orbit is optional and read below, so an empty one has to stop the test here.
  ASSERT_TRUE(orbit);
  const TEyePose eye = PoseOf(*orbit);
  const double distance = std::hypot(c.target.x - c.position.x, c.target.y - c.position.y, c.target.z - c.position.z);
  EXPECT_NEAR(orbit->distance, distance, 1e-9);
  EXPECT_NEAR(eye.position.x, c.position.x, 1e-9);
  EXPECT_NEAR(eye.position.y, c.position.y, 1e-9);
  EXPECT_NEAR(eye.position.z, c.position.z, 1e-9);
  EXPECT_EQ(eye.rotation.z, 0.0);
  // Single precision, as GL has it.
  const double tolerance = 1e-4 + 1e-6 * distance;
  // The tolerance follows the distance: FarAway stands about 31,700 from its target and is allowed
  // about 0.03.
  const QVector3D t = InEye(eye, c.target);
  EXPECT_NEAR(t.x(), 0, tolerance);
  EXPECT_NEAR(t.y(), 0, tolerance);
  EXPECT_NEAR(t.z(), -distance, tolerance);
  EXPECT_TRUE(IsAimedAt(eye, c.target));
  // Aimed already: the orbit is the camera's own angles, so nothing moves.
  const std::optional<TOrbit> again = OrbitOf(eye, c.target);
  ASSERT_TRUE(again);
  // Compared exactly: reading an orbit off an aimed camera and turning it back into a pose must
  // not shift its angles even by rounding.
  EXPECT_EQ(PoseOf(*again).rotation, eye.rotation);
}

// FromAbove has no horizontal offset, so the direction to the target fixes no yaw, yet the camera
// must still come out aimed and without roll.
INSTANTIATE_TEST_SUITE_P(Cases, Aim,
                         testing::Values(AimCase{"OnTheZAxis", {0, 0, 5}, {0, 0, 0}},
                                         AimCase{"DemoCamera", {0, 0.2, 2}, {0, 0, 0}},
                                         AimCase{"FromBehind", {1, -2, -7}, {0.5, 0, 1}},
                                         AimCase{"FromAbove", {0, 5, 0}, {0, 0, 0}},
                                         AimCase{"FromTheSide", {-3, 0, 0}, {0, 0, 0}},
                                         AimCase{"FarAway", {1e4, 2e3, -3e4}, {1, 1, 1}}),
                         CaseName<AimCase>);

// At distance zero there is no direction to look in.
TEST(AimAtTarget, GivesNothingForACameraOnTheTarget) { EXPECT_FALSE(AimAt({1, 2, 3}, {1, 2, 3})); }

struct AimedCase {
  const char* name;
  TEyePose eye;
  TPoint3D target;
  bool aimed;
};

class Aimed : public testing::TestWithParam<AimedCase> {};

TEST_P(Aimed, IsToldApartFromNotAimed) { EXPECT_EQ(IsAimedAt(GetParam().eye, GetParam().target), GetParam().aimed); }

// Being on the line of sight is not enough. Rolled has its target dead ahead but a roll of 10, and
// Behind has it on the line at the camera's back. TargetAside is off by 0.2 at a distance of 2,
// nearly 6 degrees.
INSTANTIATE_TEST_SUITE_P(Cases, Aimed,
                         testing::Values(AimedCase{"StraightAhead", {{0, 0, 5}, {0, 0, 0}}, {0, 0, 0}, true},
                                         AimedCase{"TargetAside", {{0, 0.2, 2}, {0, 0, 0}}, {0, 0, 0}, false},
                                         AimedCase{"Rolled", {{0, 0, 5}, {0, 0, 10}}, {0, 0, 0}, false},
                                         // Same line of sight, upside down.
                                         AimedCase{"OverThePole", {{0, 0, -5}, {180, 0, 0}}, {0, 0, 0}, false},
                                         AimedCase{"Behind", {{0, 0, -5}, {0, 0, 0}}, {0, 0, 0}, false},
                                         AimedCase{"OnTarget", {{0, 0, 0}, {0, 0, 0}}, {0, 0, 0}, false}),
                         CaseName<AimedCase>);

struct TurnCase {
  const char* name;
  double dx, dy;
  double yaw, pitch;  // the orbit's angles after the drag, from yaw 10, pitch 20
};

class DragTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(DragTurn, TurnsAsIfTheSceneWereGrabbedKeepingTheTargetCentred) {
  const TurnCase& c = GetParam();
  // The orbit lists pitch before yaw: distance 4, pitch 20, yaw 10.
  const TOrbit start{{1, 2, 3}, 4, 20, 10};
  const TOrbit turned = Turn(start, c.dx, c.dy);
  EXPECT_NEAR(turned.yaw, c.yaw, 1e-9);
  EXPECT_NEAR(turned.pitch, c.pitch, 1e-9);
  EXPECT_EQ(turned.distance, start.distance);
  const TEyePose eye = PoseOf(turned);
  const QVector3D t = InEye(eye, start.target);
  EXPECT_NEAR(t.x(), 0, 1e-4);
  EXPECT_NEAR(t.y(), 0, 1e-4);
  // The depth is still the orbit's distance of 4, so the drag turned around the target without
  // nearing it.
  EXPECT_NEAR(t.z(), -4, 1e-4);
  // A point between camera and target follows the cursor.
  const TEyePose before = PoseOf(start);
  // A quarter of the way from target to camera, 1 unit in front of the target. The target itself
  // stays at the centre and could not show which way the scene turned.
  const TPoint3D near{(before.position.x + 3 * start.target.x) / 4, (before.position.y + 3 * start.target.y) / 4,
                      (before.position.z + 3 * start.target.z) / 4};
  const QPointF moved = Pixel(eye, near) - Pixel(before, near);
  // A long drag can carry the point around the back or stop at a pole, where its movement on
  // screen no longer has to match the drag's sign.
  if (std::abs(c.dx) > 20 || std::abs(c.dy) > 20) return;  // the small drags only
  if (c.dx != 0) {
    // The product is positive just when point and cursor moved the same way.
    EXPECT_GT(moved.x() * c.dx, 0) << moved.x();
  }
  if (c.dy != 0) {
    EXPECT_GT(moved.y() * c.dy, 0) << moved.y();
  }
}

// A pixel turns half a degree. AroundTheBack adds 330 to a yaw of 10, and 340 is wrapped to -20.
// Pitch does not wrap: PastTheNorthPole would reach 520 and is held at kMaxPitch.
INSTANTIATE_TEST_SUITE_P(Cases, DragTurn,
                         testing::Values(TurnCase{"Right", 10, 0, 15, 20}, TurnCase{"Left", -10, 0, 5, 20},
                                         TurnCase{"Down", 0, 10, 10, 25}, TurnCase{"Up", 0, -10, 10, 15},
                                         TurnCase{"Diagonal", 4, -6, 12, 17},
                                         TurnCase{"AroundTheBack", 660, 0, -20, 20},
                                         TurnCase{"PastTheNorthPole", 0, 1000, 10, kMaxPitch},
                                         TurnCase{"PastTheSouthPole", 0, -1000, 10, -kMaxPitch}),
                         CaseName<TurnCase>);

// Pins the signs as well as the size: a negative step in yaw matches a drag of 10 pixels to the
// left, and a positive one in pitch a drag down.
TEST(KeyTurn, StepsFiveDegreesAsADragWould) {
  const TOrbit start{{0, 0, 0}, 2, 0, 0};
  EXPECT_NEAR(TurnByDegrees(start, -kKeyStepDegrees, 0).yaw, Turn(start, -10, 0).yaw, 1e-12);
  EXPECT_NEAR(TurnByDegrees(start, 0, kKeyStepDegrees).pitch, Turn(start, 0, 10).pitch, 1e-12);
}

struct ZoomCase {
  const char* name;
  double notches;
  double distance;  // from 10
};

class WheelZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(WheelZoom, ScalesTheDistanceNeverReachingTheTarget) {
  const ZoomCase& c = GetParam();
  const TOrbit start{{1, 1, 1}, 10, 30, -40};
  const TOrbit zoomed = Zoom(start, c.notches, 1e-3);
  // Relative to the expected distance, since the cases run from 0.001 to 1e30.
  EXPECT_NEAR(zoomed.distance, c.distance, 1e-9 * c.distance);
  const TEyePose eye = PoseOf(zoomed);
  const QVector3D t = InEye(eye, start.target);
  EXPECT_LT(t.z(), 0) << "the camera reached or passed the target";
  EXPECT_NEAR(t.x(), 0, 1e-4 + 1e-6 * c.distance);
  EXPECT_NEAR(t.y(), 0, 1e-4 + 1e-6 * c.distance);
}

// A notch forward multiplies the distance by 0.9 and a notch back divides by it, so the two
// cancel, and half a notch takes the square root. A thousand forward would leave about 1e-45 and
// stops at the limit of 0.001; a million back would overflow a double and stops at 1e30.
INSTANTIATE_TEST_SUITE_P(Cases, WheelZoom,
                         testing::Values(ZoomCase{"OneNotchForward", 1, 9}, ZoomCase{"OneNotchBack", -1, 10 / 0.9},
                                         ZoomCase{"ThreeForward", 3, 10 * 0.9 * 0.9 * 0.9},
                                         ZoomCase{"HalfNotch", 0.5, 10 * std::sqrt(0.9)},
                                         ZoomCase{"ToTheLimit", 1000, 1e-3}, ZoomCase{"ForeverBack", -1e6, 1e30}),
                         CaseName<ZoomCase>);

TEST(WheelZoomLimit, AZoomInNeverPushesOutACameraAlreadyInsideTheLimit) {
  const TOrbit close{{0, 0, 0}, 1e-4, 0, 0};
  // Simply raising the result to the limit would throw this camera from 0.0001 out to 0.001, the
  // wrong way for a zoom in.
  EXPECT_EQ(Zoom(close, 1, 1e-3).distance, 1e-4);
  // With a limit of 0 the scale 0.9^1e9 underflows to zero, and a distance of zero would leave the
  // orbit without a direction.
  EXPECT_GT(Zoom(TOrbit{{0, 0, 0}, 1, 0, 0}, 1e9, 0).distance, 0.0);
}

// The first argument counts 120 to a notch, and fractions are kept: 15 is an eighth. A nonzero
// second argument wins, so 120 with 60 is judged by the 60 alone.
TEST(WheelNotchCount, TakesThePixelDeltaWhenThereIsOne) {
  EXPECT_EQ(WheelNotches(120, 0), 1.0);
  EXPECT_EQ(WheelNotches(-240, 0), -2.0);
  EXPECT_EQ(WheelNotches(15, 0), 0.125);
  EXPECT_EQ(WheelNotches(120, 60), 60 / kPixelsPerNotch);
  EXPECT_EQ(WheelNotches(0, -240), -240 / kPixelsPerNotch);
}

struct PanCase {
  const char* name;
  double pitch, yaw;
  QPointF cursor;
  double dx, dy;
  double depth;
};

class DragPan : public testing::TestWithParam<PanCase> {};

// Places a world point under the cursor at the given depth, pans, and projects the same point
// again: it must have moved by the drag, pixel for pixel.
TEST_P(DragPan, KeepsThePointUnderTheCursorUnderIt) {
  const PanCase& c = GetParam();
  const TOrbit start{{0.5, -1, 2}, 6, c.pitch, c.yaw};
  const TEyePose before = PoseOf(start);
  const TPoint3D grabbed = WorldAt(before, c.cursor, c.depth);
  // The depth sets how far a pixel reaches. At depth 6 the view is about 4.97 high over 300
  // pixels, so CentreRight's 30 pixels shift camera and target by about 0.5.
  const TOrbit panned = Pan(start, c.dx, c.dy, kHeight, kAngle, c.depth);
  const QPointF now = Pixel(PoseOf(panned), grabbed);
  EXPECT_NEAR(now.x(), c.cursor.x() + c.dx, 1e-2);
  EXPECT_NEAR(now.y(), c.cursor.y() + c.dy, 1e-2);
  // Camera and target moved together.
  EXPECT_EQ(panned.distance, start.distance);
  EXPECT_EQ(panned.pitch, start.pitch);
  EXPECT_EQ(panned.yaw, start.yaw);
  EXPECT_NEAR(EyeDepth(panned, grabbed), c.depth, 1e-5);  // grabbed through float matrices
}

// The orbit's distance is 6, so the first two cases grab at the target's depth, NearerPoint in
// front of it and FartherPoint far beyond, where panning by the distance instead of the depth
// would let the point slip from the cursor.
INSTANTIATE_TEST_SUITE_P(Cases, DragPan,
                         testing::Values(PanCase{"CentreRight", 0, 0, {200, 150}, 30, 0, 6},
                                         PanCase{"CornerDown", 20, 45, {20, 280}, 0, 25, 6},
                                         PanCase{"NearerPoint", -30, 120, {300, 40}, -15, 12, 2.5},
                                         PanCase{"FartherPoint", 80, -170, {120, 200}, 7, -9, 40}),
                         CaseName<PanCase>);

// With no height there is no world length for a pixel, and a negative depth would turn the drag
// around. Both leave the target exactly as it was.
TEST(DragPanGuard, AViewWithoutHeightOrAPointBehindMovesNothing) {
  const TOrbit start{{0, 0, 0}, 6, 0, 0};
  EXPECT_EQ(Pan(start, 10, 10, 0, kAngle, 6).target, start.target);
  EXPECT_EQ(Pan(start, 10, 10, kHeight, kAngle, -1).target, start.target);
}

}  // namespace
