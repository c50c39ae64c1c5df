// The camera moves' maths against the camera as GL applies it
// (tests/navigation/CameraMatrices.h): fitting by the sphere's projected
// outline, the orthographic volume, zooming toward a point, recentring, the
// standard views and the gestures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "components/navigation/OGLCameraMoves.h"
#include "tests/navigation/CameraMatrices.h"

namespace {

using namespace navigation;
using namespace camera_test;

// Adds s times a single-precision direction to a double-precision point. The sum is carried in
// double, so the error left comes from the direction's float components, which is one reason the
// checks on projected points use tolerances near 1e-5.
TPoint3D Plus(const TPoint3D& a, const QVector3D& b, double s) {
  return {a.x + b.x() * s, a.y + b.y() * s, a.z + b.z() * s};
}

// Points spread evenly over the sphere, for what no tangent point shows.
std::vector<TPoint3D> SpherePoints(const TSphere& sphere, int count) {
  // Walks a spiral from the top to the bottom of the sphere. The points carry no marking of the
  // outline, so they can reveal a part that sticks out or is clipped where the two tangent points
  // would not.
  std::vector<TPoint3D> points;
  // The golden angle, about 2.4 radians or 137.5 degrees. Turning by it from one point to the next
  // keeps the points from lining up in columns.
  const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
  for (int i = 0; i < count; ++i) {
    // Takes the middle of each of `count` slices of equal height, which on a sphere have equal
    // area. With 400 points, y runs from 0.9975 down to -0.9975, so the poles themselves are not
    // sampled and `ring` stays above zero.
    const double y = 1.0 - 2.0 * (i + 0.5) / count;
    const double ring = std::sqrt(1.0 - y * y);
    const double a = golden * i;
    points.push_back({sphere.centre.x + sphere.radius * ring * std::cos(a), sphere.centre.y + sphere.radius * y,
                      sphere.centre.z + sphere.radius * ring * std::sin(a)});
  }
  return points;
}

// ---- Fit -------------------------------------------------------------------

struct Direction {
  // Becomes the end of the test's name in FitName, so it may hold letters, digits and underscores
  // but no spaces, and must differ between directions.
  const char* name;
  // Degrees about X, Y and Z, in the convention of EyeMatrix: {90, 0, 0} looks along the world's
  // -Y, straight down, and a third component other than zero is roll.
  TPoint3D rotation;
};

// Includes both poles, where the line of sight is the world's vertical, and a rolled camera,
// because a fit has to keep whichever rotation it is given.
const Direction kDirections[] = {
    {"Oblique", {20, 30, 0}}, {"NorthPole", {90, 0, 0}}, {"SouthPoleTurned", {-90, 45, 0}}, {"Rolled", {10, -120, 35}}};

using FitParam = std::tuple<double /*aspect*/, TProjection, double /*radius*/, Direction>;

// Runs every combination of aspect, projection, radius and direction: 3 * 2 * 4 * 4 = 96 cases.
class FitSphere : public testing::TestWithParam<FitParam> {};

// Fits a sphere, then projects points of it through matrices built independently of the fit. The
// two outline points must land exactly on the margin, which shows the fit is neither too loose nor
// too tight, and the sampled points must stay within it and between the clip planes.
TEST_P(FitSphere, OutlineTouchesTheMarginOnTheLimitingAxisAndTheWholeSphereIsDrawn) {
  const auto& [aspect, projection, radius, direction] = GetParam();
  const double margin = kDefaultFitMargin;
  // Off the origin, in proportion, so that single precision serves every scale.
  const TSphere sphere{{3 * radius, -2 * radius, 5 * radius}, radius};
  // The starting position and target have no relation to the sphere. The result has to take its
  // target from the sphere and its rotation and projection from here.
  TCameraPose start;
  start.eye = {{1, 2, 3}, direction.rotation};
  start.target = {0, 0, 0};
  start.projection = projection;

  // The view angle of 45 given here has to match the one in `lens` below, or the projected outline
  // would be measured with another lens than the one fitted.
  const std::optional<TCameraPose> fitted = Fit(start, sphere, 45, aspect, margin);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->target, sphere.centre);
  EXPECT_EQ(fitted->eye.rotation, start.eye.rotation) << "the camera keeps its direction and roll";
  EXPECT_EQ(fitted->projection, projection);
  const double distance = TargetDistance(*fitted);
  // The range from 0.1 to 10 cannot hold most of these spheres: one of radius 50 is already too
  // deep for it. Widening first gives the planes that the depth checks at the end rely on.
  const TDepthRange depth = WidenDepthRange({0.1, 10}, distance, radius);
  const Lens lens{45, float(aspect), float(depth.near_plane), float(depth.far_plane)};

  const QVector3D forward = WorldForward(fitted->eye);
  const QVector3D up = WorldUp(fitted->eye);
  const QVector3D right = WorldRight(fitted->eye);
  // The sphere looks straight at us, so its outline is a circle about the
  // centre; its top and its right are where the tangents touch.
  TPoint3D top, side;
  // In perspective the tangent from the eye touches the sphere in front of its centre. The tangent
  // has length sqrt(d² - r²) and leaves the axis at the angle whose sine is r / d. With d = 2 and
  // r = 1 the reach is 1.732, so the point is 1.5 ahead and 0.866 up, a slope of 0.577, which is
  // the tangent of 30 degrees.
  if (projection == TProjection::Perspective) {
    const double sine = radius / distance;
    const double reach = std::sqrt(distance * distance - radius * radius);
    const double cosine = std::sqrt(1 - sine * sine);
    top = Plus(Plus(fitted->eye.position, forward, reach * cosine), up, reach * sine);
    side = Plus(Plus(fitted->eye.position, forward, reach * cosine), right, reach * sine);
  } else {
    // Parallel rays touch the sphere on the great circle facing the camera, so the outline points
    // are one radius from the centre, at the centre's own depth.
    top = Plus(sphere.centre, up, radius);
    side = Plus(sphere.centre, right, radius);
  }
  const QVector3D top_ndc = Ndc(*fitted, lens, top);
  const QVector3D side_ndc = Ndc(*fitted, lens, side);
  // The screen's edge is at 1 in normalised device coordinates, so the margin is the share of each
  // half of the view that stays free.
  const double limit = 1 - margin;
  // Wide enough for the single-precision matrices and still far below a pixel: half a pixel in a
  // 2000-pixel view is 5e-4.
  const double tolerance = 2e-5;
  EXPECT_NEAR(top_ndc.x(), 0, tolerance);
  EXPECT_NEAR(side_ndc.y(), 0, tolerance);
  // The shorter side of the view limits the fit. The outline is round in the world, so its x
  // coordinate on screen is its y coordinate divided by the aspect. At aspect 2 the top reaches
  // `limit` and the side half of it; at aspect 0.5 the side reaches `limit` and the top half of
  // it.
  if (aspect >= 1) {
    EXPECT_NEAR(top_ndc.y(), limit, tolerance) << "the vertical limits";
    EXPECT_NEAR(side_ndc.x(), limit / aspect, tolerance);
  } else {
    EXPECT_NEAR(side_ndc.x(), limit, tolerance) << "the horizontal limits";
    EXPECT_NEAR(top_ndc.y(), limit * aspect, tolerance);
  }

  // No point of the sphere beyond the outline's extent, none clipped in depth.
  const QMatrix4x4 eye_matrix = EyeMatrix(fitted->eye);
  for (const TPoint3D& point : SpherePoints(sphere, 400)) {
    const QVector3D ndc = Ndc(*fitted, lens, point);
    EXPECT_LE(std::abs(ndc.y()), (aspect >= 1 ? limit : limit * aspect) + tolerance);
    EXPECT_LE(std::abs(ndc.x()), (aspect >= 1 ? limit / aspect : limit) + tolerance);
    // Eye space looks down -Z, so the sign is turned to give a positive depth that can be compared
    // with the near and far planes.
    const double eye_depth = -eye_matrix.map(Q(point)).z();
    EXPECT_GE(eye_depth, lens.near_plane);
    EXPECT_LE(eye_depth, lens.far_plane);
  }
}

// Builds names such as Perspective_Aspect5_RadiusMilli_Oblique. GoogleTest needs them unique and
// free of dots, hence the aspect times ten as an integer (0.5, 1 and 2 give 5, 10 and 20). A
// radius of 1e-3 would be cut to 0 by the conversion and gets a word instead. A new aspect or
// radius must still give a name of its own.
std::string FitName(const testing::TestParamInfo<FitParam>& info) {
  const auto& [aspect, projection, radius, direction] = info.param;
  std::string name = projection == TProjection::Perspective ? "Perspective" : "Orthographic";
  name += "_Aspect" + std::to_string(int(aspect * 10));
  name += radius < 1 ? "_RadiusMilli" : "_Radius" + std::to_string(int(radius));
  return name + "_" + direction.name;
}

// The radii span seven orders of magnitude, so a constant in the fit that does not scale with the
// sphere would show up at one end or the other.
INSTANTIATE_TEST_SUITE_P(Cases, FitSphere,
                         testing::Combine(testing::Values(0.5, 1.0, 2.0),
                                          testing::Values(TProjection::Perspective, TProjection::Orthographic),
                                          testing::Values(1e-3, 1.0, 50.0, 1e4), testing::ValuesIn(kDirections)),
                         FitName);

struct FitLensCase {
  const char* name;
  TLens lens;
  double margin;
  double distance;  // expected, for a unit sphere
};

// Checks the distance by itself, in double precision and against closed formulas, so its tolerance
// can be much tighter than that of the projected checks in FitSphere.
class FitLens : public testing::TestWithParam<FitLensCase> {};

TEST_P(FitLens, GivesTheDistanceOfTheTangentCone) {
  const FitLensCase& c = GetParam();
  const std::optional<double> distance = FitDistance({{0, 0, 0}, 1}, c.lens, c.margin);
  ASSERT_TRUE(distance);
  // The tolerance is relative, since the expected distances run from 1 for the orthographic square
  // to about 120 for the one-degree lens.
  EXPECT_NEAR(*distance, c.distance, 1e-12 * c.distance);
}

// A unit sphere seen under half angle a is at 1 / sin a.
double AtHalfAngle(double tangent) { return std::sqrt(1 + tangent * tangent) / tangent; }
// Tangent of 22.5 degrees, half of the 45-degree view angle: about 0.4142.
const double kTan45Half = std::tan(std::numbers::pi / 8);

// The margin and a narrow aspect scale the tangent of the half angle, not the angle itself.
// TallView has 0.95 * 0.25 * 0.4142 = 0.0984, which puts the sphere at about 10.2. Narrow has
// aspect 1.5, which does not enter because the vertical limits there. The orthographic cases
// divide by the tangent rather than the sine, since parallel rays touch the sphere beside its
// centre: OrthographicTall gives 1 / (0.8 * 0.5 * 0.4142), about 6.04.
INSTANTIATE_TEST_SUITE_P(Cases, FitLens,
                         testing::Values(FitLensCase{"NoMargin", {90, 1, TProjection::Perspective}, 0, std::sqrt(2.0)},
                                         FitLensCase{"WideMargin",
                                                     {45, 1, TProjection::Perspective},
                                                     0.5,
                                                     AtHalfAngle(0.5 * kTan45Half)},
                                         FitLensCase{"TallView",
                                                     {45, 0.25, TProjection::Perspective},
                                                     0.05,
                                                     AtHalfAngle(0.95 * 0.25 * kTan45Half)},
                                         FitLensCase{"Narrow",
                                                     {1, 1.5, TProjection::Perspective},
                                                     0.05,
                                                     AtHalfAngle(0.95 * std::tan(std::numbers::pi / 360))},
                                         FitLensCase{"VeryWide",
                                                     {170, 1, TProjection::Perspective},
                                                     0.05,
                                                     AtHalfAngle(0.95 * std::tan(85 * std::numbers::pi / 180))},
                                         FitLensCase{"OrthographicSquare", {90, 1, TProjection::Orthographic}, 0, 1},
                                         FitLensCase{"OrthographicTall",
                                                     {45, 0.5, TProjection::Orthographic},
                                                     0.2,
                                                     1 / (0.8 * 0.5 * kTan45Half)}),
                         CaseName<FitLensCase>);

// The answer to a radius, angle, aspect or margin outside its range is an empty optional, not a
// distance of zero, infinity or NaN that a camera might then be placed at.
TEST(FitGuard, RefusesWhatHasNoFit) {
  const TSphere unit{{0, 0, 0}, 1};
  const TLens lens{45, 1, TProjection::Perspective};
  EXPECT_FALSE(FitDistance({{0, 0, 0}, 0}, lens));
  EXPECT_FALSE(FitDistance({{0, 0, 0}, -1}, lens));
  EXPECT_FALSE(FitDistance({{0, 0, 0}, std::nan("")}, lens));
  EXPECT_FALSE(FitDistance({{0, 0, 0}, INFINITY}, lens));
  // The view angle must lie strictly between 0 and 180 degrees. At 0 the tangent of the half angle
  // is zero and no distance is far enough; at 180 it has no finite value.
  EXPECT_FALSE(FitDistance(unit, {0, 1, TProjection::Perspective}));
  EXPECT_FALSE(FitDistance(unit, {180, 1, TProjection::Perspective}));
  EXPECT_FALSE(FitDistance(unit, {45, 0, TProjection::Perspective}));
  EXPECT_FALSE(FitDistance(unit, {45, std::nan(""), TProjection::Perspective}));
  // A margin of 1 would leave no room for the sphere at all. A margin of 0 is allowed, as the
  // NoMargin case of FitLens shows.
  EXPECT_FALSE(FitDistance(unit, lens, 1));
  EXPECT_FALSE(FitDistance(unit, lens, -0.1));
}

struct DepthCase {
  const char* name;
  TDepthRange current;
  // Distance from the camera to the sphere's centre, and the sphere's radius. A radius larger than
  // the distance puts the camera inside the sphere.
  double distance, radius;
  TDepthRange expected;  // -1: the sphere's own side, with its room
};

class DepthWidening : public testing::TestWithParam<DepthCase> {};

// First checks the rules that hold for every case: the old range stays covered, the near plane
// stays positive, and the far plane lies behind the sphere. Then it checks each plane against the
// value its case expects.
TEST_P(DepthWidening, WidensToTheSphereAndNeverNarrows) {
  const DepthCase& c = GetParam();
  const TDepthRange widened = WidenDepthRange(c.current, c.distance, c.radius);
  EXPECT_LE(widened.near_plane, c.current.near_plane);
  EXPECT_GE(widened.far_plane, c.current.far_plane);
  EXPECT_GT(widened.near_plane, 0);
  EXPECT_GE(widened.far_plane, c.distance + c.radius);
  // The near plane has to lie before the sphere only where the ratio of far to near allows it.
  // With the camera inside, at distance 30 and radius 50, the front would be at -20, so the near
  // plane stops at far / kMaxDepthRatio and this check does not apply.
  if (c.distance - c.radius > widened.far_plane / kMaxDepthRatio) {
    EXPECT_LE(widened.near_plane, c.distance - c.radius);
  }
  // Within single precision's reach of the sphere, and not needlessly beyond it.
  const double room = 2e-3 * (c.distance + c.radius);
  // A plane that had to move is compared with the sphere's side, give or take `room`; one that had
  // to stay, or that stops at the ratio's limit, must match exactly. For LargeSphere the far plane
  // must be near 137 + 50 = 187, within 0.374.
  if (c.expected.near_plane < 0)
    EXPECT_NEAR(widened.near_plane, c.distance - c.radius, room);
  else
    EXPECT_EQ(widened.near_plane, c.expected.near_plane);
  if (c.expected.far_plane < 0)
    EXPECT_NEAR(widened.far_plane, c.distance + c.radius, room);
  else
    EXPECT_EQ(widened.far_plane, c.expected.far_plane);
}

// In CameraInside the far plane is the sphere's back with a thousandth added, (30 + 50) * 1.001 =
// 80.08, and the near plane follows from it through the ratio. A change to that allowance changes
// this expected value too.
INSTANTIATE_TEST_SUITE_P(Cases, DepthWidening,
                         testing::Values(DepthCase{"AlreadyWide", {0.1, 10}, 3, 1, {0.1, 10}},
                                         // The default far plane of 10 and a sphere of radius 50.
                                         DepthCase{"LargeSphere", {0.1, 10}, 137, 50, {0.1, -1}},
                                         DepthCase{"TinySphere", {0.1, 10}, 2.7e-3, 1e-3, {-1, 10}},
                                         DepthCase{"TinyFarAway", {1, 2}, 1e4 + 2, 1, {1, -1}},
                                         // The sphere reaches the camera: near stops at the ratio's limit.
                                         DepthCase{"CameraInside", {0.1, 10}, 30, 50, {80.08 / kMaxDepthRatio, -1}}),
                         CaseName<DepthCase>);

// ---- Orthographic ----------------------------------------------------------

TEST(OrthographicVolume, KeepsTheSizeOfWhatLiesOnTheTargetsPlane) {
  // Switching projection must not make the target jump in size. At depth d a perspective view
  // shows d * tan(angle / 2) above its axis, and the orthographic volume has to use that same half
  // height: for distance 7.5 and 45 degrees, about 3.11.
  for (const double aspect : {0.5, 1.0, 1.6}) {
    for (const double angle : {10.0, 45.0, 90.0}) {
      TCameraPose pose;
      pose.eye = {{0, 0, 0}, {30, -70, 0}};
      pose.target = P(Q(pose.eye.position) + WorldForward(pose.eye) * 7.5f);
      const double distance = TargetDistance(pose);
      const TOrthoVolume volume = OrthoVolume(distance, angle, aspect);
      EXPECT_NEAR(volume.top, OrthoHalfHeight(distance, angle), 1e-12);
      EXPECT_NEAR(volume.top, distance * std::tan(angle * std::numbers::pi / 360), 1e-12);
      EXPECT_EQ(volume.bottom, -volume.top);
      EXPECT_EQ(volume.left, -volume.right);
      EXPECT_NEAR(volume.right, aspect * volume.top, 1e-12);

      // Both matrices share angle, aspect and clip planes. Their depth values still differ, as
      // perspective depth is not linear, so x and y are compared and z is left out.
      QMatrix4x4 perspective;
      perspective.perspective(float(angle), float(aspect), 0.1f, 100);
      QMatrix4x4 ortho;
      ortho.ortho(float(volume.left), float(volume.right), float(volume.bottom), float(volume.top), 0.1f, 100);
      const QMatrix4x4 eye = EyeMatrix(pose.eye);
      // Offsets to the right and up within the target's plane. At 10 degrees the half height is
      // about 0.66, so some of these points fall off the screen; mapping does not clip, so they
      // compare just as well.
      for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.5}, {-2.0, 1.5}, {0.3, -2.0}}) {
        const TPoint3D on_plane = Plus(Plus(pose.target, WorldRight(pose.eye), x), WorldUp(pose.eye), y);
        const QVector3D a = (perspective * eye).map(Q(on_plane));
        const QVector3D b = (ortho * eye).map(Q(on_plane));
        EXPECT_NEAR(a.x(), b.x(), 1e-5) << aspect << " " << angle;
        EXPECT_NEAR(a.y(), b.y(), 1e-5) << aspect << " " << angle;
      }
    }
  }
}

TEST(OrthographicPan, TheGrabbedPointFollowsTheCursorAtAnyDepth) {
  // Grabs a point, pans by a cursor movement, and measures in pixels how far the point moved on
  // the screen. It must match the movement whether the point lies before, on or behind the
  // target's plane.
  const Lens lens{45, 1.25f, 0.1f, 100};
  const double height = 300;  // logical pixels
  for (const TProjection projection : {TProjection::Perspective, TProjection::Orthographic}) {
    for (const double depth : {1.5, 6.0, 40.0}) {
      const TOrbit orbit{{1, -1, 2}, 6, 25, -60};
      TCameraPose pose{PoseOf(orbit), orbit.target, projection};
      // A point at `depth` ahead, off the axis.
      const TPoint3D grabbed = Plus(Plus(Plus(pose.eye.position, WorldForward(pose.eye), depth), WorldRight(pose.eye),
                                         0.1 * depth),
                                    WorldUp(pose.eye), -0.05 * depth);
      const double dx = 30, dy = -12;  // pixels, y down
      // In perspective a pixel covers more of the world the deeper the point lies: at depth 6 it
      // is 2 * 6 * 0.4142 / 300, about 0.0166 units. In the orthographic view it depends on the
      // orbit's distance and not on the point. PanDepth is given both values and the projection
      // for that reason.
      const TOrbit panned = Pan(orbit, dx, dy, height, lens.view_angle, PanDepth(projection, depth, orbit.distance));
      const TCameraPose moved{PoseOf(panned), panned.target, projection};
      const QVector3D before = Ndc(pose, lens, grabbed);
      const QVector3D after = Ndc(moved, lens, grabbed);
      // Normalised coordinates span 2 across the view, which is aspect * height = 375 pixels wide,
      // so one unit is 187.5 pixels.
      EXPECT_NEAR((after.x() - before.x()) * lens.aspect * height / 2, dx, 1e-3) << depth;
      // Pixels count downwards and normalised y upwards, hence the reversed difference: a dy of
      // -12 moves the point up by 12 pixels.
      EXPECT_NEAR((before.y() - after.y()) * height / 2, dy, 1e-3) << depth;
    }
  }
}

TEST(OrthographicVolume, AnAspectWithoutMeaningCountsAsSquare) {
  EXPECT_EQ(OrthoVolume(2, 90, 0).right, OrthoVolume(2, 90, 1).right);
  EXPECT_EQ(OrthoVolume(2, 90, std::nan("")).right, OrthoVolume(2, 90, 1).right);
}

// ---- Zoom toward a point ---------------------------------------------------

struct ZoomCase {
  const char* name;
  TProjection projection;
  // When false, ZoomBy gets an empty optional, as for a cursor over the background, and `ndc` and
  // `depth` are not read.
  bool toward_point;
  QPointF ndc;   // where the point is on the screen
  double depth;  // its eye depth
  // Multiplies the distance to the target: below 1 moves nearer, above 1 moves away.
  double factor;
};

class ZoomTowardPoint : public testing::TestWithParam<ZoomCase> {};

// A camera without roll that is aimed at its target 6 units ahead. The target is found in single
// precision, so the tests compare with TargetDistance of this pose instead of with 6.
TCameraPose ZoomStart(TProjection projection) {
  TCameraPose pose;
  pose.eye = {{1, 2, 9}, {15, -25, 0}};
  pose.target = P(Q(pose.eye.position) + WorldForward(pose.eye) * 6.0f);
  pose.projection = projection;
  return pose;
}

// The world point drawn at `ndc` at eye depth `depth`.
TPoint3D PointAt(const TCameraPose& pose, const Lens& lens, QPointF ndc, double depth) {
  // Must be called with the pose and lens that the result is later projected with, since it undoes
  // exactly that projection.
  const QMatrix4x4 to_ndc = ProjectionMatrix(pose, lens) * EyeMatrix(pose.eye);
  // The clip depth that maps to this eye depth, found through the same matrix.
  const QVector3D on_axis = ProjectionMatrix(pose, lens).map(QVector3D(0, 0, float(-depth)));
  // Projected depth depends on eye depth alone, so the value found on the axis also serves a point
  // off it. QMatrix4x4::map divides by w, which makes the inverse give world coordinates for the
  // perspective matrix too.
  return P(to_ndc.inverted().map(QVector3D(float(ndc.x()), float(ndc.y()), on_axis.z())));
}

// Scaling eye and target together about the point by the factor satisfies all of these checks. The
// point keeps its direction from the eye in perspective; in the orthographic view its offset from
// the axis shrinks in step with the half height. The line from eye to target stays parallel to
// itself, so the rotation can stay as it was.
TEST_P(ZoomTowardPoint, ThePointStaysWhereItIsAndTheDistanceScales) {
  const ZoomCase& c = GetParam();
  const Lens lens{45, 1.5f, 0.1f, 100};
  const TCameraPose start = ZoomStart(c.projection);
  const std::optional<TPoint3D> point = c.toward_point ? std::optional(PointAt(start, lens, c.ndc, c.depth))
                                                       : std::nullopt;
  // The smallest distance allowed, 1e-6, is far below any result here (the nearest is 6 * 0.25 =
  // 1.5), so it does not affect these cases.
  const TCameraPose zoomed = ZoomBy(start, c.factor, point, 1e-6);
  EXPECT_NEAR(TargetDistance(zoomed), TargetDistance(start) * c.factor, 1e-9);
  EXPECT_EQ(zoomed.eye.rotation, start.eye.rotation);
  EXPECT_EQ(zoomed.projection, start.projection);
  const QVector3D target_ndc = Ndc(zoomed, lens, zoomed.target);
  EXPECT_NEAR(target_ndc.x(), 0, 1e-5) << "still aimed at the target";
  EXPECT_NEAR(target_ndc.y(), 0, 1e-5);
  if (point) {
    const QVector3D before = Ndc(start, lens, *point);
    const QVector3D after = Ndc(zoomed, lens, *point);
    // Half a pixel of a 2000-pixel view is 5e-4.
    EXPECT_NEAR(after.x(), before.x(), 2e-5);
    EXPECT_NEAR(after.y(), before.y(), 2e-5);
  } else {
    EXPECT_EQ(zoomed.target, start.target);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomTowardPoint,
                         testing::
                             Values(ZoomCase{"PerspectiveIn", TProjection::Perspective, true, {0.6, -0.3}, 6, 0.9},
                                    ZoomCase{"PerspectiveOut", TProjection::Perspective, true, {-0.8, 0.7}, 6, 1 / 0.9},
                                    ZoomCase{
                                        "PerspectiveNearPoint", TProjection::Perspective, true, {0.2, 0.9}, 0.5, 0.5},
                                    ZoomCase{
                                        "PerspectiveFarPoint", TProjection::Perspective, true, {-0.9, -0.9}, 80, 0.7},
                                    ZoomCase{"PerspectiveBackground", TProjection::Perspective, false, {}, 0, 0.9},
                                    ZoomCase{"OrthographicIn", TProjection::Orthographic, true, {0.6, -0.3}, 6, 0.9},
                                    ZoomCase{
                                        "OrthographicOut", TProjection::Orthographic, true, {-0.8, 0.7}, 3, 1 / 0.9},
                                    ZoomCase{
                                        "OrthographicFarPoint", TProjection::Orthographic, true, {0.9, 0.1}, 60, 0.25},
                                    ZoomCase{"OrthographicBackground", TProjection::Orthographic, false, {}, 0, 1.3}),
                         CaseName<ZoomCase>);

// Takes the same number of notches in and out about one fixed point, up to 80 zooms in a row. The
// two notch factors must be each other's inverse, and rounding must not add up to a visible drift.
// The minimum distance must not be reached on the way in, because a step cut short there would not
// be undone on the way out.
TEST(ZoomTowardPointBack, NotchesInThenOutAtOneSpotGiveThePoseBack) {
  for (const TProjection projection : {TProjection::Perspective, TProjection::Orthographic}) {
    const TCameraPose start = ZoomStart(projection);
    const TPoint3D spot{2.5, 0.5, 3};
    for (const int notches : {1, 7, 40}) {
      TCameraPose pose = start;
      for (int i = 0; i < notches; ++i) pose = ZoomBy(pose, NotchFactor(1), spot, 1e-6);
      for (int i = 0; i < notches; ++i) pose = ZoomBy(pose, NotchFactor(-1), spot, 1e-6);
      EXPECT_NEAR(pose.eye.position.x, start.eye.position.x, 1e-12) << notches;
      EXPECT_NEAR(pose.eye.position.y, start.eye.position.y, 1e-12) << notches;
      EXPECT_NEAR(pose.eye.position.z, start.eye.position.z, 1e-12) << notches;
      EXPECT_NEAR(pose.target.x, start.target.x, 1e-12) << notches;
      EXPECT_NEAR(pose.target.y, start.target.y, 1e-12) << notches;
      EXPECT_NEAR(pose.target.z, start.target.z, 1e-12) << notches;
      // As the camera holds it: single precision, equal.
      EXPECT_EQ(float(pose.eye.position.x), float(start.eye.position.x));
      EXPECT_EQ(float(pose.target.z), float(start.target.z));
      EXPECT_EQ(pose.eye.rotation, start.eye.rotation);
    }
  }
}

// The factor 1e-9 asks for a distance of 6e-9 but the limit is 0.5, so the zoom really made is
// about 1/12. The point stays in place only if the eye and target move by that limited factor, not
// by the one asked for.
TEST(ZoomTowardPointLimits, StopsAtTheNearestDistanceWithThePointStillInPlace) {
  const Lens lens{45, 1, 0.001f, 100};
  const TCameraPose start = ZoomStart(TProjection::Perspective);
  const TPoint3D point = PointAt(start, lens, {0.5, 0.5}, 4);
  const TCameraPose zoomed = ZoomBy(start, 1e-9, point, 0.5);
  EXPECT_NEAR(TargetDistance(zoomed), 0.5, 1e-12);
  const QVector3D before = Ndc(start, lens, point);
  const QVector3D after = Ndc(zoomed, lens, point);
  EXPECT_NEAR(after.x(), before.x(), 2e-5);
  EXPECT_NEAR(after.y(), before.y(), 2e-5);
  // Inside the limit already: a zoom in moves nothing, a zoom out does.
  EXPECT_EQ(ZoomBy(zoomed, 0.9, point, 1), zoomed);
  // 0.5 * 1.2 = 0.6 is still below the minimum of 1, yet it is accepted. The limit holds back a
  // zoom inwards; it does not push a camera that is already too near out to the minimum.
  EXPECT_NEAR(TargetDistance(ZoomBy(zoomed, 1.2, point, 1)), 0.6, 1e-12);
  // Nothing to scale or nothing to scale by.
  TCameraPose on_target = start;
  // With the eye on its target the distance is zero, and no factor can change it.
  on_target.target = start.eye.position;
  EXPECT_EQ(ZoomBy(on_target, 0.5, point, 0), on_target);
  // A factor of zero, a negative one or NaN returns the pose unchanged. Zero would put the eye on
  // its target, and a negative factor would carry it through to the other side.
  EXPECT_EQ(ZoomBy(start, 0, point, 0), start);
  EXPECT_EQ(ZoomBy(start, -1, point, 0), start);
  EXPECT_EQ(ZoomBy(start, std::nan(""), point, 0), start);
  // Outwards the distance ends at 1e30, which single precision can still hold. The tolerance of
  // 1e18 is a relative 1e-12.
  EXPECT_NEAR(TargetDistance(ZoomBy(start, 1e300, point, 0)), 1e30, 1e18);
}

// ---- Gestures --------------------------------------------------------------

TEST(Pinch, DividesTheDistanceByOnePlusItsValue) {
  const TCameraPose start = ZoomStart(TProjection::Perspective);
  // A value of 0.25 turns a distance of 6 into 6 / 1.25 = 4.8, and -0.2 turns it into 6 / 0.8 =
  // 7.5.
  for (const double value : {0.25, -0.2, 0.01, 3.0}) {
    const TCameraPose pinched = ZoomBy(start, PinchFactor(value), std::nullopt, 1e-6);
    EXPECT_NEAR(TargetDistance(pinched), TargetDistance(start) / (1 + value), 1e-12) << value;
  }
  // A pinch that would pass through the target or has no value moves nothing.
  EXPECT_EQ(PinchFactor(-1), 1);
  // 1 / (1 - 5) would be a negative factor, and an infinite value would give a factor of 0. The
  // neutral factor 1 is returned in their place.
  EXPECT_EQ(PinchFactor(-5), 1);
  EXPECT_EQ(PinchFactor(std::nan("")), 1);
  EXPECT_EQ(PinchFactor(INFINITY), 1);
}

// The factor is the fingers' earlier distance divided by the later one. A zero on either side
// gives 1, so fingers that meet in one spot do not zoom.
TEST(TwoFingers, ZoomByTheRatioOfTheirDistances) {
  EXPECT_EQ(SpreadFactor(100, 200), 0.5);  // apart: nearer
  EXPECT_EQ(SpreadFactor(300, 100), 3);
  EXPECT_EQ(SpreadFactor(0, 100), 1);
  EXPECT_EQ(SpreadFactor(100, 0), 1);
}

TEST(RotateGestureTurn, TurnsAboutTheVerticalAsAHorizontalDrag) {
  const TOrbit start{{1, 2, 3}, 5, 30, 170};
  for (const double degrees : {15.0, -40.0}) {
    const TOrbit turned = RotateGesture(start, degrees);
    // The drag in pixels that turns by the same angle. The yaw must agree to the last bit, so
    // gesture and drag have to share their sign and their handling of full turns.
    const TOrbit dragged = Turn(start, degrees / kDegreesPerPixel, 0);
    EXPECT_EQ(turned.yaw, dragged.yaw);
    EXPECT_EQ(turned.pitch, start.pitch);
    EXPECT_EQ(turned.distance, start.distance);
    EXPECT_EQ(turned.target, start.target);
    // About the world's vertical: the camera's height is kept.
    EXPECT_NEAR(PoseOf(turned).position.y, PoseOf(start).position.y, 1e-12);
    // Compares modulo a full turn: 170 + 15 may be held as 185 or as -175, and both count as a
    // turn of 15.
    EXPECT_NEAR(std::remainder(turned.yaw - start.yaw, 360.0), degrees, 1e-9);
  }
}

// ---- Recentre --------------------------------------------------------------

struct RecentreCase {
  const char* name;
  TPoint3D rotation;
  // Becomes the new target. The points are chosen off the camera's axis, so the camera has to move
  // to centre them.
  TPoint3D point;
};

class RecentreOnPoint : public testing::TestWithParam<RecentreCase> {};

// The camera has to end up at the point minus its forward direction times the old distance.
// Rotation and target are compared exactly, as the one is carried over and the other is the given
// point.
TEST_P(RecentreOnPoint, BringsThePointToTheCentreKeepingDirectionAndDistance) {
  const RecentreCase& c = GetParam();
  TCameraPose start;
  start.eye = {{-1, 4, 2}, c.rotation};
  start.target = P(Q(start.eye.position) + WorldForward(start.eye) * 3.0f);
  const TCameraPose moved = Recentre(start, c.point);
  EXPECT_EQ(moved.target, c.point);
  EXPECT_EQ(moved.eye.rotation, start.eye.rotation);
  EXPECT_NEAR(TargetDistance(moved), TargetDistance(start), 1e-9);
  // A point on the camera's axis is at the centre in either projection, so one moved pose is
  // checked in both.
  for (const TProjection projection : {TProjection::Perspective, TProjection::Orthographic}) {
    TCameraPose shown = moved;
    shown.projection = projection;
    const QVector3D ndc = Ndc(shown, Lens{45, 1.2f, 0.1f, 100}, c.point);
    EXPECT_NEAR(ndc.x(), 0, 1e-5);
    EXPECT_NEAR(ndc.y(), 0, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecentreOnPoint,
                         testing::Values(RecentreCase{"Level", {0, 0, 0}, {0.5, 0.2, -1}},
                                         RecentreCase{"Oblique", {25, 140, 0}, {-3, 1, 7}},
                                         RecentreCase{"AtThePole", {90, 0, 0}, {2, -2, 2}},
                                         RecentreCase{"Rolled", {-30, 60, 20}, {10, 0, -4}}),
                         CaseName<RecentreCase>);

// ---- Standard views --------------------------------------------------------

struct ViewCase {
  const char* name;
  TStandardView view;
  QVector3D from;  // the camera's side of the target
  QVector3D up;    // up on the screen
};

class StandardViews : public testing::TestWithParam<ViewCase> {};

// A standard view keeps the target and the distance and replaces the direction. The axes are read
// back through EyeMatrix, so a wrong sign in a rotation shows as a camera on the wrong side or
// with the wrong up.
TEST_P(StandardViews, LookAtTheTargetFromTheirSideWithTheirUp) {
  const ViewCase& c = GetParam();
  TCameraPose start;
  // This camera is not aimed at its target, so the view cannot be reached by turning from the old
  // direction; it has to be built from the target and the distance.
  start.eye = {{4, -1, 7}, {12, 33, 0}};
  start.target = {1, 2, -3};
  const std::optional<TCameraPose> viewed = StandardView(start, c.view);
  ASSERT_TRUE(viewed);
  EXPECT_EQ(viewed->target, start.target);
  EXPECT_NEAR(TargetDistance(*viewed), TargetDistance(start), 1e-9);
  const QVector3D from = c.from.normalized();
  const QVector3D forward = WorldForward(viewed->eye);
  const QVector3D up = WorldUp(viewed->eye);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(forward[i], -from[i], 1e-6) << "forward " << i;
    EXPECT_NEAR(up[i], c.up.normalized()[i], 1e-6) << "up " << i;
  }
  const QVector3D ndc = Ndc(*viewed, Lens{}, viewed->target);
  EXPECT_NEAR(ndc.x(), 0, 1e-5);
  EXPECT_NEAR(ndc.y(), 0, 1e-5);
  // The camera's own orbit: no roll, so turning goes on from here.
  EXPECT_EQ(viewed->eye.rotation.z, 0);
  EXPECT_TRUE(IsAimedAt(viewed->eye, viewed->target));
}

// Isometric: up is the world's vertical leaned toward the viewer, level right.
const QVector3D kIsometricUp = QVector3D(-1, 2, -1).normalized();

// From above and below, the world's vertical is the line of sight and cannot serve as up, so -Z
// and +Z take its place. For the isometric view, up is the vertical less its part along the line
// of sight: (0, 1, 0) - (1, 1, 1) / 3, which is in proportion to (-1, 2, -1).
INSTANTIATE_TEST_SUITE_P(Cases, StandardViews,
                         testing::Values(ViewCase{"Front", TStandardView::Front, {0, 0, 1}, {0, 1, 0}},
                                         ViewCase{"Back", TStandardView::Back, {0, 0, -1}, {0, 1, 0}},
                                         ViewCase{"Right", TStandardView::Right, {1, 0, 0}, {0, 1, 0}},
                                         ViewCase{"Left", TStandardView::Left, {-1, 0, 0}, {0, 1, 0}},
                                         ViewCase{"Top", TStandardView::Top, {0, 1, 0}, {0, 0, -1}},
                                         ViewCase{"Bottom", TStandardView::Bottom, {0, -1, 0}, {0, 0, 1}},
                                         ViewCase{"Isometric", TStandardView::Isometric, {1, 1, 1}, kIsometricUp}),
                         CaseName<ViewCase>);

TEST(StandardViewsIsometric, ShowsThePositiveFacesOfACubeAtTheTarget) {
  TCameraPose start;
  start.eye = {{0, 0, 5}, {0, 0, 0}};
  const std::optional<TCameraPose> viewed = StandardView(start, TStandardView::Isometric);
  ASSERT_TRUE(viewed);
  // Should be -(1, 1, 1) / sqrt(3), so each product below comes to about -0.577.
  const QVector3D forward = WorldForward(viewed->eye);
  // A face shows when its outward normal points back at the camera.
  EXPECT_LT(QVector3D::dotProduct(forward, {1, 0, 0}), 0);
  EXPECT_LT(QVector3D::dotProduct(forward, {0, 1, 0}), 0);
  EXPECT_LT(QVector3D::dotProduct(forward, {0, 0, 1}), 0);
  EXPECT_NEAR(WorldRight(viewed->eye).y(), 0, 1e-6) << "level";
}

TEST(StandardViewsAtThePoles, ADragTurnsAwayFromThePoleWithoutAJump) {
  for (const TStandardView view : {TStandardView::Top, TStandardView::Bottom}) {
    TCameraPose start;
    start.eye = {{0, 0, 5}, {0, 0, 0}};
    const std::optional<TCameraPose> viewed = StandardView(start, view);
    ASSERT_TRUE(viewed);
    // Straight above or below the target, the positions alone leave the yaw open. It has to come
    // from the eye's rotation, which is why the whole eye pose is passed; a yaw set to some
    // default would make the view jump at the first drag.
    const std::optional<TOrbit> orbit = OrbitOf(viewed->eye, viewed->target);
    ASSERT_TRUE(orbit);
    EXPECT_EQ(PoseOf(*orbit).rotation, viewed->eye.rotation) << "taking the orbit moves nothing";
    const double pole = viewed->eye.rotation.x;
    // The upper pole has pitch 90 and the lower one -90, so moving toward the horizon takes a drag
    // of opposite sign at each.
    const double away = pole > 0 ? -2 : 2;  // pixels toward the horizon
    EXPECT_NEAR(Turn(*orbit, 0, away).pitch, pole + away * kDegreesPerPixel, 1e-12);
    EXPECT_EQ(Turn(*orbit, 0, -away).pitch, pole) << "no further than the pole";
    // A sideways drag at the pole still changes the yaw, which shows as the picture spinning about
    // its centre while the pitch stays put.
    const TOrbit spun = Turn(*orbit, 10, 0);
    EXPECT_EQ(spun.pitch, pole);
    EXPECT_NEAR(std::remainder(spun.yaw - orbit->yaw, 360.0), 10 * kDegreesPerPixel, 1e-12);
  }
}

// The distance is what a standard view carries over to place the camera on its new side. With eye
// and target at one point it is zero, so the result is empty instead of a pose without a direction
// to its target.
TEST(StandardViewsGuard, ACameraOnItsTargetHasNoDistanceToKeep) {
  TCameraPose start;
  start.eye.position = start.target = {1, 1, 1};
  EXPECT_FALSE(StandardView(start, TStandardView::Top));
}

}  // namespace
