// When the next hover pick may run (internal; header only, so that the
// benchmark paces its picks by the same rule).
#pragma once

#include <algorithm>
#include <cstdint>

// A pick draws a frame of its own, in GL's selection mode: on a large scene
// it costs a good part of a frame. After a pick that took d, the next waits
// until kRest·d more has passed, so that picking takes at most
// 1 / (kRest + 1) of the time however fast the frames or the mouse come: under
// a tenth of the frames' time while the camera turns, a delay of about
// kRest·d (a couple of frames on the largest scenes) under a moving cursor.
class THoverPace {
 public:
  static constexpr std::int64_t kRest = 11;

  /// Whether a pick may run at `now` (nanoseconds of one steady clock).
  bool Ready(std::int64_t now) const { return now >= ready_at_; }
  /// Milliseconds from `now` until a pick may run, at least `least_ms` (the display's refresh).
  int DelayMs(std::int64_t now, int least_ms) const {
    const std::int64_t wait = ready_at_ > now ? (ready_at_ - now + 999'999) / 1'000'000 : 0;
    return static_cast<int>(std::clamp<std::int64_t>(wait, least_ms, 60'000));
  }
  /// A pick ran from `start` to `end`.
  void Picked(std::int64_t start, std::int64_t end) {
    ready_at_ = end + kRest * std::max<std::int64_t>(end - start, 0);
  }

 private:
  std::int64_t ready_at_ = 0;
};
