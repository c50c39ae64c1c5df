// The frames of a path exported as pictures: frame k shows the pose at
// from + k / fps seconds, the last one at or before `to`.
#pragma once

#include <cstdint>
#include <optional>

namespace camera_path {

// More frames than this are refused: days of video at any usual rate.
inline constexpr std::int64_t kMaxFrames = std::int64_t{1} << 24;

// How many frames from `from` to `to` at `fps` frames a second, both ends
// included where a frame falls on them; nothing when the numbers are not
// finite, `fps` is not above 0, `to` lies before `from`, or the frames would
// be more than kMaxFrames.
std::optional<std::int64_t> FrameCount(double from, double to, double fps);

// The time of frame k: computed from k alone, so no error adds up over frames.
inline double FrameTime(double from, double fps, std::int64_t k) { return from + static_cast<double>(k) / fps; }

}  // namespace camera_path
