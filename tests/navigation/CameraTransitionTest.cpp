// Transitions between camera poses, frame by frame against the camera as GL
// applies it: the ends exact, the ease soft and monotonic, the camera aimed at
// its target all the way with no roll it did not have, the distance geometric,
// no jump at the poles or across the back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include <QQuaternion>

#include "components/navigation/OGLCameraTransition.h"
#include "tests/navigation/CameraMatrices.h"

namespace {

using namespace navigation;
using namespace camera_test;

// Angle in degrees. Rounding can leave the dot product of two unit vectors a hair beyond 1, where
// acos gives NaN, so it is clamped first.
double AngleBetween(const QVector3D& a, const QVector3D& b) {
  const double c = std::clamp(double(QVector3D::dotProduct(a.normalized(), b.normalized())), -1.0, 1.0);
  return std::acos(c) * 180 / std::numbers::pi;
}

// The angle of the shortest rotation from one camera orientation to the other.
double ShortestTurn(const TEyePose& a, const TEyePose& b) {
  // The position is replaced by the origin, so that just the turn of the camera goes into the
  // quaternion.
  const auto orientation = [](const TEyePose& eye) {
    return QQuaternion::fromRotationMatrix(EyeMatrix({{0, 0, 0}, eye.rotation}).toGenericMatrix<3, 3>());
  };
  // A quaternion and its negative are the same rotation. Without abs, two equal orientations with
  // opposite signs would give a dot of -1 and read as 360 degrees apart instead of 0.
  const double c = std::abs(QQuaternion::dotProduct(orientation(a), orientation(b)));
  // The dot is the cosine of half the angle between the orientations, hence the 2: a dot of 0.7071
  // is 45 degrees, so a turn of 90. After abs just the upper bound needs guarding.
  return 2 * std::acos(std::min(c, 1.0)) * 180 / std::numbers::pi;
}

// The eye is derived from the orbit around the same target that goes into the pose, so a pose made
// here starts out aimed.
TCameraPose OrbitPose(TPoint3D target, double distance, double pitch, double yaw, TProjection projection) {
  TCameraPose pose;
  pose.eye = PoseOf(TOrbit{target, distance, pitch, yaw});
  pose.target = target;
  pose.projection = projection;
  return pose;
}

// The ends and the middle are compared exactly, and times outside 0 to 1 hold the nearer end.
TEST(TransitionEase, StartsAndStopsSoftlyAndNeverTurnsBack) {
  EXPECT_EQ(Ease(0), 0);
  EXPECT_EQ(Ease(1), 1);
  EXPECT_EQ(Ease(0.5), 0.5);
  EXPECT_EQ(Ease(-1), 0);
  EXPECT_EQ(Ease(2), 1);
  double previous = 0;
  for (int i = 1; i <= 1000; ++i) {
    const double e = Ease(i / 1000.0);
    // Strictly greater, so a flat stretch fails as well as a step back.
    EXPECT_GT(e, previous) << i;
    previous = e;
  }
  // No speed at either end: the first and last hundredth cover far less than a hundredth.
  EXPECT_LT(Ease(0.01), 0.001);
  EXPECT_GT(Ease(0.99), 0.999);
}

TEST(TransitionEnds, TheLastFrameIsExactlyTheFinalPose) {
  TCameraPose from = OrbitPose({0.1f, 0.2f, 0.3f}, 4, 20, 30, TProjection::Perspective);
  TCameraPose to;
  // Values no interpolation would reach by arithmetic.
  to.eye = {{std::nextafter(1.1f, 2.0f), -2.2f, 3.3f}, {33.3f, -177.7f, 0.0f}};
  // The second value is the smallest positive float. Blending towards it from 0.2 computes 0.2 +
  // (tiny - 0.2), which rounds to 0, so the final pose has to be returned as given, not
  // calculated.
  to.target = {1.0f / 3.0f, std::nextafter(0.0f, 1.0f), -0.7f};
  to.projection = TProjection::Orthographic;
  const TCameraTransition glide(from, to, 250);
  EXPECT_EQ(glide.At(0), from);
  // A time before the start holds the first pose, as a time past the end holds the last.
  EXPECT_EQ(glide.At(-10), from);
  EXPECT_EQ(glide.At(250), to);
  EXPECT_EQ(glide.At(1e9), to);
  EXPECT_EQ(glide.At(std::nan("")), to) << "a clock without meaning ends the glide";
  EXPECT_FALSE(glide.Done(249.9));
  EXPECT_TRUE(glide.Done(250));
  EXPECT_EQ(glide.At(100).projection, to.projection) << "the projection changes with the first frame";
  EXPECT_NE(glide.At(100), to);
  // Instant.
  EXPECT_EQ(TCameraTransition(from, to, 0).At(0), to);
  // A duration of zero, below zero or infinity makes the glide finished at time 0. For infinity
  // this matters most: dividing by it would keep the progress at 0 for good.
  EXPECT_TRUE(TCameraTransition(from, to, -5).Done(0));
  EXPECT_EQ(TCameraTransition(from, to, INFINITY).At(0), to);
}

struct GlideCase {
  const char* name;
  TCameraPose from, to;
  double max_turn;  // degrees the line of sight may turn in all
};

// GoogleTest finds this overload by the argument's type and prints the case's name in reports, in
// place of the bytes of the struct.
void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class Glide : public testing::TestWithParam<GlideCase> {};

// Samples the glide at sixty even steps and checks each pose against values worked out here from
// Ease and the two ends. The turn is summed on the way and judged after the loop, where a detour
// or a jump shows.
TEST_P(Glide, EachFrameLooksAtItsTargetFromAGeometricDistanceWithoutJumps) {
  const GlideCase& c = GetParam();
  const double duration = 250;
  // The last step gives t = 250 * 60 / 60 = 250 exactly, so the loop's final pose is the glide's
  // end and can be compared for equality.
  const int frames = 60;
  const TCameraTransition glide(c.from, c.to, duration);
  const double d0 = TargetDistance(c.from);
  const double d1 = TargetDistance(c.to);
  // A case with a roll at either end is excused from the level checks below.
  const bool roll_free = c.from.eye.rotation.z == 0 && c.to.eye.rotation.z == 0;

  TCameraPose previous = glide.At(0);
  double turned = 0, largest_step = 0;
  for (int i = 1; i <= frames; ++i) {
    const double t = duration * i / frames;
    const TCameraPose pose = glide.At(t);
    const double s = Ease(t / duration);
    // Distance geometric; the target on its line, in step with the distance
    // when that changes.
    const double expected_distance = d0 * std::pow(d1 / d0, s);
    const double distance = TargetDistance(pose);
    EXPECT_NEAR(distance, expected_distance, 1e-9 * std::max(d0, d1)) << i;
    // The share of the target's path that matches the distance covered. From 5 to 50 at s = 0.5
    // the distance is about 15.8, so u is 10.8 / 45, about 0.24. With equal distances that would
    // be 0 / 0, so s itself is used.
    const double u = std::abs(d1 - d0) > 1e-9 * d0 ? (expected_distance - d0) / (d1 - d0) : s;
    // The tolerance grows with the target's travel, and the 1 keeps it above zero when the target
    // stands still.
    const double reach = 1e-9 * (1 + std::abs(c.to.target.x - c.from.target.x) +
                                 std::abs(c.to.target.y - c.from.target.y) + std::abs(c.to.target.z - c.from.target.z));
    EXPECT_NEAR(pose.target.x, c.from.target.x + (c.to.target.x - c.from.target.x) * u, reach) << i;
    EXPECT_NEAR(pose.target.y, c.from.target.y + (c.to.target.y - c.from.target.y) * u, reach) << i;
    EXPECT_NEAR(pose.target.z, c.from.target.z + (c.to.target.z - c.from.target.z) * u, reach) << i;
    // Never across more than its own view in one frame, even from a tiny view to a huge one.
    const double moved = TargetDistance({{previous.target, {}}, pose.target, {}});
    // This is why the target keeps step with the distance. In TinyToHuge an s of 0.0001 applied
    // straight to the path would move it half a unit while the camera is still about 0.001 away.
    EXPECT_LT(moved, std::min(distance, TargetDistance(previous))) << i;
    // Aimed at its target: the target at the centre, in front.
    const TPoint3D in_eye = InEyeExact(pose.eye, pose.target);
    // Dividing by the distance makes the tolerance relative, so it means the same at 0.001 as at
    // 10000.
    EXPECT_NEAR(in_eye.x / distance, 0, 1e-9) << i;
    EXPECT_NEAR(in_eye.y / distance, 0, 1e-9) << i;
    // A camera with its back to the target passes both checks above; the sign of z tells it apart,
    // since the eye looks down negative Z.
    EXPECT_LT(in_eye.z, 0) << i;
    if (roll_free) {
      EXPECT_EQ(pose.eye.rotation.z, 0) << i;
      EXPECT_NEAR(WorldRight(pose.eye).y(), 0, 1e-6) << "level, frame " << i;
    }
    // The turn of the camera's axes from the last frame.
    const double step = std::max(AngleBetween(WorldForward(previous.eye), WorldForward(pose.eye)),
                                 AngleBetween(WorldUp(previous.eye), WorldUp(pose.eye)));
    // Sums the path of the line of sight alone. The step above also takes the up axis, which shows
    // a roll or a turn at the pole that leaves the line of sight where it was.
    turned += AngleBetween(WorldForward(previous.eye), WorldForward(pose.eye));
    largest_step = std::max(largest_step, step);
    previous = pose;
  }
  EXPECT_EQ(previous, c.to);
  EXPECT_LE(turned, c.max_turn) << "the line of sight went the long way";
  // The angle from acos is coarse when small, and sixty of them are summed, hence half a degree of
  // slack.
  EXPECT_LE(turned, ShortestTurn(c.from.eye, c.to.eye) + 0.5) << "further than the camera's shortest rotation";
  // The ease's fastest frame moves 1.5 times the mean; a jump would be many times it.
  const double total = std::max(AngleBetween(WorldForward(c.from.eye), WorldForward(c.to.eye)),
                                AngleBetween(WorldUp(c.from.eye), WorldUp(c.to.eye)));
  // Twice the ease's peak is allowed: a half turn may take 180 * 3 / 60 = 9 degrees in a frame.
  // The small terms keep the limit above zero when the ends face the same way.
  EXPECT_LE(largest_step, 3.0 * std::max(total, 1e-3) / frames + 1e-4) << "a jump";
}

// Initialised in order of definition, so kO stays above the poses that read it.
const TPoint3D kO{0, 0, 0};
const TCameraPose kTop = OrbitPose(kO, 5, 90, 0, TProjection::Perspective);
const TCameraPose kBottom = OrbitPose(kO, 5, -90, 0, TProjection::Perspective);
const TCameraPose kRight = OrbitPose(kO, 5, 0, -90, TProjection::Perspective);
const TCameraPose kFront = OrbitPose(kO, 5, 0, 0, TProjection::Perspective);
const TCameraPose kBack = OrbitPose(kO, 5, 0, -180, TProjection::Perspective);

// Sets the roll on a copy and leaves the position, aim and target alone, so the pose still has its
// target at the centre.
TCameraPose Rolled(TCameraPose pose, double roll) {
  pose.eye.rotation.z = roll;
  return pose;
}

// The limits tell the short way from the long one. AcrossTheBack goes 20 degrees through 180, not
// 340 back through 0. FromTheTopToTheRight allows 120.5 because two quarter turns about
// perpendicular axes make one rotation of 120, though the lines of sight are 90 apart.
// TurningAtThePole and IntoARoll keep the line of sight still, so 0.5 covers rounding.
INSTANTIATE_TEST_SUITE_P(Cases, Glide,
                         testing::Values(GlideCase{"Oblique", OrbitPose({1, 2, 3}, 5, 20, 30, TProjection::Perspective),
                                                   OrbitPose({-4, 0, 1}, 50, -60, 170, TProjection::Perspective), 180},
                                         GlideCase{"AcrossTheBack", OrbitPose(kO, 3, 10, 170, TProjection::Perspective),
                                                   OrbitPose(kO, 3, 10, -170, TProjection::Perspective), 20.5},
                                         GlideCase{"FromTheTopToTheRight", kTop, kRight, 120.5},
                                         GlideCase{"FromTheTopToTheBottom", kTop, kBottom, 180.5},
                                         GlideCase{"FrontToBack", kFront, kBack, 180.5},
                                         GlideCase{"TurningAtThePole", kTop,
                                                   OrbitPose(kO, 5, 90, 120, TProjection::Perspective), 0.5},
                                         GlideCase{"TinyToHuge",
                                                   OrbitPose({1e-3, 0, 0}, 1e-3, 30, 0, TProjection::Perspective),
                                                   OrbitPose({5e3, 0, 0}, 1e4, 35, 10, TProjection::Orthographic), 12},
                                         GlideCase{"IntoARoll", kFront, Rolled(kFront, 60), 0.5},
                                         GlideCase{
                                             "RolledToRolled",
                                             Rolled(OrbitPose(kO, 2, 40, 20, TProjection::Perspective), -30),
                                             Rolled(OrbitPose({1, 1, 1}, 8, -10, 100, TProjection::Perspective), 45),
                                             120}),
                         CaseName<GlideCase>);

TEST(GlideRoll, TurnsTheRollSteadilyFromOneEndToTheOther) {
  const TCameraTransition glide(kFront, Rolled(kFront, 60), 100);
  double previous = 0;
  // Leaves out 0 and 100, where the roll equals an end and the strict comparisons would fail.
  for (int t = 1; t < 100; ++t) {
    const TCameraPose pose = glide.At(t);
    EXPECT_GT(pose.eye.rotation.z, previous) << t;
    EXPECT_LT(pose.eye.rotation.z, 60) << t;
    // The roll follows the ease in proportion: at t = 50 the ease is 0.5 and the roll 30.
    EXPECT_NEAR(pose.eye.rotation.z, 60 * Ease(t / 100.0), 1e-9) << t;
    previous = pose.eye.rotation.z;
  }
}

// The first glide is left at 90 of 250 ms, in the middle of its turn, and that pose becomes the
// start of the second. Exact equality at 0 means the switch itself moves nothing on screen.
TEST(GlideInterrupted, ANewGlideStartsExactlyWhereTheOldOneStood) {
  const TCameraTransition first(kFront, kTop, 250);
  const TCameraPose standing = first.At(90);
  const TCameraTransition second(standing, kRight, 250);
  EXPECT_EQ(second.At(0), standing);
  EXPECT_EQ(second.At(250), kRight);
}

}  // namespace
