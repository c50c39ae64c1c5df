// Hover's pacing: after a pick of d no other for kRest·d, never sooner than
// the display's refresh, so that picks keep to 1 / (kRest + 1) of the time.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/widget/OGLViewWidgetHoverPace.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(HoverPace, APickRestsItsCostTimesTheRestAndNoLessThanARefresh) {
  struct Case {
    const char* what;
    std::int64_t start, end;  // the last pick
    std::int64_t now;
    bool ready;
    int delay_ms;  // with a refresh of 16 ms
  };
  const Case cases[] = {
      {"a cheap pick: the next refresh", 0, 1 * kMs, 2 * kMs, false, 16},
      {"after its rest", 0, 1 * kMs, 12 * kMs, true, 16},
      {"a costly pick: its rest", 0, 200 * kMs, 200 * kMs, false, 2200},
      {"part of the rest gone, rounded up", 0, 200 * kMs, 1000 * kMs + 1, false, 1400},
      {"exactly at its end", 0, 200 * kMs, 2400 * kMs, true, 16},
      {"a clock that went back counts as no cost", 10 * kMs, 5 * kMs, 5 * kMs, true, 16},
      {"an absurd cost waits a minute at most", 0, 3'600'000 * kMs, 3'600'000 * kMs, false, 60'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    THoverPace pace;
    EXPECT_TRUE(pace.Ready(c.start)) << "no pick yet: none waits";
    pace.Picked(c.start, c.end);
    EXPECT_EQ(pace.Ready(c.now), c.ready);
    EXPECT_EQ(pace.DelayMs(c.now, 16), c.delay_ms);
  }
}

TEST(HoverPace, PicksAsOftenAsAllowedTakeAtMostTheirShareOfTheTime) {
  // Whatever each pick costs, picking at every chance keeps to 1 / (kRest + 1).
  for (const std::int64_t cost : {std::int64_t{1}, 3 * kMs, 150 * kMs}) {
    THoverPace pace;
    std::int64_t now = 0, picking = 0;
    double most = 0.0;  // the share at each pick's start, of the picks before it
    for (int frame = 0; frame < 10'000; ++frame, now += 7 * kMs) {
      if (!pace.Ready(now)) continue;
      if (now > 0) most = std::max(most, double(picking) / double(now));
      pace.Picked(now, now + cost);
      now += cost;
      picking += cost;
    }
    EXPECT_LE(most, 1.0 / (THoverPace::kRest + 1) + 1e-9) << cost;
    EXPECT_GT(most, 0.0);
  }
}

}  // namespace
