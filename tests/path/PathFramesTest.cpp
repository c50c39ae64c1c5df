// The frames of an exported path: how many, and at which times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/path/PathFrames.h"

namespace {

using camera_path::FrameCount;
using camera_path::FrameTime;

TEST(PathFrames, CountsEveryFrameFromTheStartToTheEnd) {
  struct Case {
    double from, to, fps;
    std::int64_t frames;
  };
  const Case cases[] = {
      {0, 1, 30, 31},          // both ends on a frame
      {0, 0, 25, 1},           // one pose
      {0, 0.999, 10, 10},      // the end between frames
      {0.1, 0.7, 10, 7},       // 0.1 + 6 / 10 rounds to 0.7 exactly
      {-2, 3, 24, 121},        // through zero
      {0, 10, 29.97, 300},     // a rate that is no integer
      {1e6, 1e6 + 1, 60, 61},  // far from zero
      {0, 0.3, 10, 4},         // 0.3 itself: 3 / 10 gives it exactly
  };
  for (const Case& c : cases) {
    const auto frames = FrameCount(c.from, c.to, c.fps);
    ASSERT_TRUE(frames) << c.from << ".." << c.to << " at " << c.fps;
    EXPECT_EQ(*frames, c.frames) << c.from << ".." << c.to << " at " << c.fps;
    // The last frame within the range, the next one beyond it.
    EXPECT_LE(FrameTime(c.from, c.fps, *frames - 1), c.to);
    EXPECT_GT(FrameTime(c.from, c.fps, *frames), c.to);
  }
  // Frame k is at from + k / fps, not a sum of steps.
  EXPECT_EQ(FrameTime(0.5, 3, 7), 0.5 + 7.0 / 3.0);
}

TEST(PathFrames, RefusesRangesThatAreNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (auto [from, to, fps] :
       {std::tuple{1.0, 0.0, 30.0}, std::tuple{0.0, 1.0, 0.0}, std::tuple{0.0, 1.0, -30.0}, std::tuple{nan, 1.0, 30.0},
        std::tuple{0.0, inf, 30.0}, std::tuple{0.0, 1.0, nan}, std::tuple{0.0, 1e12, 1000.0}})
    EXPECT_FALSE(FrameCount(from, to, fps)) << from << ".." << to << " at " << fps;
}

}  // namespace
