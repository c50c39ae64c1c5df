// The pose between keyframes, measured on the poses: exact at the keyframes,
// velocity without a jump at each inner keyframe, no roll the keyframes lack.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "components/path/PathInterpolation.h"

namespace {

using camera_path::PoseAt;
using TKeys = std::vector<TCameraKeyFrame>;
constexpr auto kPerspective = TCameraProjection::Perspective;
constexpr auto kOrthographic = TCameraProjection::Orthographic;

TCameraKeyFrame Key(double time, TPoint3D position, TPoint3D rotation, TPoint3D target = {},
                    TCameraProjection projection = kPerspective) {
  return {time, {position, rotation}, target, projection};
}

// Paths that people make: an orbit, a fly-by at uneven times, one with roll,
// one across the yaw's wrap, one switching projection.
struct PathCase {
  const char* name;
  TKeys keys;
};

const PathCase kPaths[] = {
    {"orbit",
     {Key(0, {0, 0.2, 2}, {0, 0, 0}), Key(1, {2, 0.2, 0}, {10, 90, 0}, {0, 0, 0}),
      Key(2, {0, 1.5, -2}, {30, 180, 0}, {0, 0.1, 0}), Key(3, {-2, 0.2, 0}, {5, 270, 0}),
      Key(4, {0, 0.2, 2}, {0, 360, 0})}},
    {"uneven",
     {Key(0, {0, 0, 5}, {0, 0, 0}), Key(0.1, {1, 0, 4}, {-20, 15, 0}, {1, 0, 0}),
      Key(2.5, {3, 2, -1}, {45, 60, 0}, {0, 1, 0}), Key(2.6, {3.5, 2, -1.5}, {50, 80, 0}),
      Key(9, {-4, -1, 0}, {-60, 200, 0}, {2, 2, 2})}},
    {"rolled",
     {Key(-1, {1, 1, 1}, {10, 20, 0}), Key(0.5, {2, 0, 1}, {20, 40, 30}), Key(1, {3, 1, 0}, {-10, 60, -15}),
      Key(4, {0, 0, 0}, {0, 0, 90})}},
    {"wrap",
     {Key(0, {0, 0, 0}, {0, 170, 0}), Key(1, {1, 0, 0}, {5, -170, 0}), Key(3, {2, 0, 0}, {-5, -150, 0}),
      Key(4, {3, 0, 0}, {0, 175, 350})}},
    {"projection",
     {Key(0, {0, 0, 3}, {0, 0, 0}), Key(1, {0, 0, 4}, {0, 10, 0}, {}, kOrthographic),
      Key(2, {0, 0, 5}, {0, 20, 0}, {}, kOrthographic), Key(3, {0, 0, 6}, {0, 30, 0})}},
    // Standard views: front, top (straight down), right, bottom.
    {"standard",
     {Key(0, {0, 0, 5}, {0, 0, 0}), Key(1, {0, 5, 0}, {90, 0, 0}), Key(2, {5, 0, 0}, {0, -90, 0}),
      Key(3, {0, -5, 0}, {-90, -90, 0}), Key(4, {0, 0, 5}, {0, 0, 0})}},
    // Over the top: upside down after it, as the keyframes are.
    {"over", {Key(0, {0, 0, 0}, {60, 0, 0}), Key(1, {0, 0, 0}, {100, 10, 0}), Key(2, {0, 0, 0}, {150, 20, 0})}},
};

class PathShapes : public testing::TestWithParam<PathCase> {};

TEST_P(PathShapes, GivesEachKeyFrameAsStoredAtItsTime) {
  const TKeys& keys = GetParam().keys;
  for (const TCameraKeyFrame& key : keys) EXPECT_EQ(PoseAt(keys, key.time), key) << "at " << key.time;
}

// The numbers a pose is made of, for differences.
std::array<double, 9> Numbers(const TCameraKeyFrame& k) {
  const TPoint3D& p = k.pose.position;
  const TPoint3D& r = k.pose.rotation;
  return {p.x, p.y, p.z, r.x, r.y, r.z, k.target.x, k.target.y, k.target.z};
}

TEST_P(PathShapes, VelocityIsContinuousAtEveryInnerKeyFrame) {
  const TKeys& keys = GetParam().keys;
  for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
    const double t = keys[i].time;
    const double e = 1e-6 * std::min(t - keys[i - 1].time, keys[i + 1].time - t);
    const auto before = Numbers(PoseAt(keys, t - e));
    const auto at = Numbers(PoseAt(keys, t));
    const auto after = Numbers(PoseAt(keys, t + e));
    const auto previous = Numbers(keys[i - 1]), next = Numbers(keys[i + 1]);
    for (std::size_t group = 0; group < at.size(); group += 3) {
      double speed = 0;
      bool moves = false;
      for (std::size_t n = group; n < group + 3; ++n) {
        const double left = (at[n] - before[n]) / e;
        const double right = (after[n] - at[n]) / e;
        speed += std::abs(left);
        moves = moves || (next[n] - at[n]) * (at[n] - previous[n]) > 0;  // passing through, not turning back
        EXPECT_NEAR(left, right, 1e-3 * (1 + std::abs(left))) << "keyframe " << i << " number " << n;
      }
      // Continuous, and not by stopping at every keyframe.
      if (moves) {
        EXPECT_GT(speed, 1e-3) << "keyframe " << i << " passed at rest, numbers from " << group;
      }
    }
  }
}

TEST_P(PathShapes, HoldsTheEndPosesBeforeAndAfter) {
  const TKeys& keys = GetParam().keys;
  for (double before : std::initializer_list<double>{-1e300, -INFINITY, keys.front().time - 1,
                                                     std::nextafter(keys.front().time, -INFINITY)})
    EXPECT_EQ(PoseAt(keys, before), keys.front()) << before;
  for (double after :
       std::initializer_list<double>{1e300, INFINITY, keys.back().time + 1, std::nextafter(keys.back().time, INFINITY)})
    EXPECT_EQ(PoseAt(keys, after), keys.back()) << after;
  EXPECT_EQ(PoseAt(keys, NAN), keys.front());
}

TEST_P(PathShapes, StartsAndEndsAtRest) {
  // Continuous with the poses held outside, so playback neither jerks off nor stops dead.
  const TKeys& keys = GetParam().keys;
  const double e = 1e-7 * std::min(keys[1].time - keys[0].time, keys.back().time - keys[keys.size() - 2].time);
  for (auto [t, dt] : {std::pair{keys.front().time, e}, std::pair{keys.back().time, -e}}) {
    const auto a = Numbers(PoseAt(keys, t));
    const auto b = Numbers(PoseAt(keys, t + dt));
    for (std::size_t n = 0; n < a.size(); ++n) EXPECT_NEAR((b[n] - a[n]) / e, 0.0, 1e-2) << t << " number " << n;
  }
}

TEST_P(PathShapes, BetweenKeyFramesKeepsAPoseThatIsFinite) {
  const TKeys& keys = GetParam().keys;
  const double from = keys.front().time, to = keys.back().time;
  for (int k = 0; k <= 1000; ++k) {
    const auto n = Numbers(PoseAt(keys, from + (to - from) * k / 1000));
    for (double v : n) ASSERT_TRUE(std::isfinite(v)) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathShapes, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<PathCase>& param) { return param.param.name; });

TEST(PathRoll, KeyFramesWithoutRollGivePosesWithoutRoll) {
  // Turning, looking up and down, the horizon stays level all the way.
  const TKeys keys = {Key(0, {0, 0, 0}, {45, 0, 0}), Key(1, {0, 0, 0}, {45, 90, 0}), Key(1.5, {0, 0, 0}, {-30, 200, 0}),
                      Key(4, {0, 0, 0}, {80, -40, 0})};
  for (int k = 0; k <= 4000; ++k) {
    const TCameraKeyFrame pose = PoseAt(keys, k / 1000.0);
    ASSERT_EQ(pose.pose.rotation.z, 0.0) << "at " << k / 1000.0;
  }
  // And between keyframes at the same pitch the pitch stays: the view turns
  // about the vertical, as a slerp of the orientations does, not over it.
  const TKeys level = {Key(0, {0, 0, 0}, {45, 0, 0}), Key(1, {0, 0, 0}, {45, 90, 0}), Key(2, {0, 0, 0}, {45, 150, 0})};
  for (int k = 0; k <= 200; ++k) EXPECT_NEAR(PoseAt(level, k / 100.0).pose.rotation.x, 45.0, 1e-12) << k;
}

TEST(PathRoll, RollTurnsTheShortWayBetweenItsKeyFrames) {
  const TKeys keys = {Key(0, {0, 0, 0}, {0, 0, 10}), Key(1, {0, 0, 0}, {0, 0, 350})};
  // From 10 to -10 through 0, arriving at the stored 350.
  EXPECT_NEAR(PoseAt(keys, 0.5).pose.rotation.z, 0.0 + 360.0, 1e-9);
  // Eased from rest: 10 - 20 (3 s^2 - 2 s^3) at s = 1/4.
  EXPECT_NEAR(PoseAt(keys, 0.25).pose.rotation.z, 6.875, 1e-9);
  EXPECT_NEAR(PoseAt(keys, 0.999).pose.rotation.z, 350.0, 1e-3);
}

TEST(PathYaw, CrossesTheWrapTheShortWay) {
  const TKeys keys = {Key(0, {0, 0, 0}, {0, 170, 0}), Key(1, {0, 0, 0}, {0, -170, 0})};
  for (int k = 1; k < 100; ++k) {
    const double yaw = PoseAt(keys, k / 100.0).pose.rotation.y;
    // Within the 20 degrees about 180, on one side of the wrap or the other.
    EXPECT_LE(std::abs(std::remainder(yaw - 180.0, 360.0)), 10.0 + 1e-9) << k << ": " << yaw;
  }
}

TEST(PathSpacing, AConstantVelocityStaysConstantAtUnevenTimes) {
  // Keyframes on a line at a steady speed but uneven times: tangents that
  // ignore the spacing would speed up and slow down between them.
  TKeys keys;
  for (double t : {0.0, 0.2, 0.3, 1.7, 2.0, 5.0}) keys.push_back(Key(t, {2 * t, -t, 0.5 * t}, {0, 0, 0}, {t, 0, 0}));
  // The inner segments: the ends start and stop at rest.
  for (double t = 0.2; t <= 2.0; t += 0.01) {
    const TCameraKeyFrame pose = PoseAt(keys, t);
    EXPECT_NEAR(pose.pose.position.x, 2 * t, 1e-11) << t;
    EXPECT_NEAR(pose.pose.position.y, -t, 1e-11) << t;
    EXPECT_NEAR(pose.target.x, t, 1e-11) << t;
  }
}

TEST(PathSpacing, KeyFramesAnUlpApartGiveFinitePoses) {
  // A description may hold them; rates over such intervals overflow.
  const double tiny = std::numeric_limits<double>::denorm_min();
  const TKeys keys = {Key(0, {0, 0, 0}, {0, 0, 0}), Key(tiny, {1e300, -1e300, 5}, {80, 170, 30}),
                      Key(2 * tiny, {-1e300, 1e300, 0}, {-80, -170, -30}), Key(1, {1, 2, 3}, {10, 20, 0})};
  for (double t : {tiny / 2, 1.5 * tiny, 1e-300, 0.5, 0.999}) {
    for (double v : Numbers(PoseAt(keys, t))) EXPECT_TRUE(std::isfinite(v)) << t;
  }
}

TEST(PathProjection, SwitchesAtTheKeyFrameTime) {
  const TKeys keys = {Key(0, {}, {}), Key(1, {}, {}, {}, kOrthographic), Key(2, {}, {}, {}, kPerspective)};
  const std::pair<double, TCameraProjection> expected[] = {
      {0.5, kPerspective},  {std::nextafter(1.0, 0.0), kPerspective},  {1.0, kOrthographic},
      {1.5, kOrthographic}, {std::nextafter(2.0, 0.0), kOrthographic}, {2.0, kPerspective},
      {3.0, kPerspective}};
  for (auto [t, projection] : expected) EXPECT_EQ(PoseAt(keys, t).projection, projection) << t;
}

TEST(PathPose, NoKeyFramesGiveTheDefaultPose) {
  EXPECT_EQ(PoseAt({}, 2.5), (TCameraKeyFrame{2.5, {}, {}, kPerspective}));
  const TKeys one = {Key(1, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, kOrthographic)};
  for (double t : {-5.0, 1.0, 7.0}) EXPECT_EQ(PoseAt(one, t), one.front());
}

// --- The orientation, as the view's rotation matrices make it.

using TMatrix = std::array<std::array<double, 3>, 3>;

TMatrix Product(const TMatrix& a, const TMatrix& b) {
  TMatrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

// glRotatef's matrix of `degrees` about axis 0, 1 or 2.
TMatrix Rotation(double degrees, int axis) {
  const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  TMatrix m{};
  m[axis][axis] = 1;
  m[u][u] = c;
  m[v][v] = c;
  m[u][v] = -s;
  m[v][u] = s;
  return m;
}

// The view's rotation: the Z angle, then X, then Y.
TMatrix CameraMatrix(const TPoint3D& r) {
  return Product(Product(Rotation(r.z, 2), Rotation(r.x, 0)), Rotation(r.y, 1));
}

double Distance(const TMatrix& a, const TMatrix& b) {
  double d = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d = std::max(d, std::abs(a[i][j] - b[i][j]));
  return d;
}

TEST_P(PathShapes, TheViewTurnsWithoutAJump) {
  // Where the view looks straight up or down, yaw and roll turn the same way:
  // a curve of the direction alone loses the yaw there and spins the picture.
  const TKeys& keys = GetParam().keys;
  const double from = keys.front().time, to = keys.back().time;
  const int steps = 20000;
  TMatrix previous = CameraMatrix(keys.front().pose.rotation);
  for (int k = 1; k <= steps; ++k) {
    const double t = from + (to - from) * k / steps;
    const TMatrix now = CameraMatrix(PoseAt(keys, t).pose.rotation);
    ASSERT_LT(Distance(now, previous), 0.01) << "at " << t;
    previous = now;
  }
}

}  // namespace
