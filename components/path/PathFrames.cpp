#include "components/path/PathFrames.h"

#include <cmath>

namespace camera_path {

std::optional<std::int64_t> FrameCount(double from, double to, double fps) {
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(fps) || !(fps > 0) || to < from) return {};
  const double estimate = std::floor((to - from) * fps);
  if (!(estimate < static_cast<double>(kMaxFrames))) return {};
  // The product rounds; the frame times decide, as the export computes them.
  auto last = static_cast<std::int64_t>(estimate);
  while (last > 0 && FrameTime(from, fps, last) > to) --last;
  while (FrameTime(from, fps, last + 1) <= to) ++last;
  if (last + 1 > kMaxFrames) return {};
  return last + 1;
}

}  // namespace camera_path
