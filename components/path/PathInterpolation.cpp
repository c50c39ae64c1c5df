#include "components/path/PathInterpolation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace camera_path {

namespace {

TPoint3D operator+(const TPoint3D& a, const TPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TPoint3D operator-(const TPoint3D& a, const TPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TPoint3D operator*(double k, const TPoint3D& a) { return {k * a.x, k * a.y, k * a.z}; }

bool IsFinite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The whole turns that bring `angle` within half a turn of `near`.
double TurnsTowards(double angle, double near) { return 360.0 * std::round((near - angle) / 360.0); }

// Each angle of `angles` a whole number of turns from where it is, to lie
// within half a turn of the same angle of `from`.
TPoint3D Unwrapped(const TPoint3D& angles, const TPoint3D& from) {
  return {angles.x + TurnsTowards(angles.x, from.x), angles.y + TurnsTowards(angles.y, from.y),
          angles.z + TurnsTowards(angles.z, from.z)};
}

// The segment from keyframe i to i + 1 and its neighbours, as the curve sees them.
class TSegment {
 public:
  TSegment(std::span<const TCameraKeyFrame> keys, std::size_t i) : keys_(keys), i_(i) {
    lo_ = i == 0 ? 0 : i - 1;
    hi_ = std::min(i + 2, keys.size() - 1);
    // The angles unwrapped outwards from keyframe i, so that each step turns the short way.
    Angles(i) = keys[i].pose.rotation;
    for (std::size_t k = i + 1; k <= hi_; ++k) Angles(k) = Unwrapped(keys[k].pose.rotation, Angles(k - 1));
    for (std::size_t k = i; k-- > lo_;) Angles(k) = Unwrapped(keys[k].pose.rotation, Angles(k + 1));
  }

  TCameraKeyFrame At(double time) const {
    const TCameraKeyFrame& a = keys_[i_];
    const TCameraKeyFrame& b = keys_[i_ + 1];
    const double s = (time - a.time) / (b.time - a.time);
    TCameraKeyFrame out;
    out.time = time;
    out.projection = a.projection;
    out.pose.position = Curve(s, [this](std::size_t k) { return keys_[k].pose.position; });
    out.target = Curve(s, [this](std::size_t k) { return keys_[k].target; });
    out.pose.rotation = Curve(s, [this](std::size_t k) { return Angles(k); });
    // Past the middle, in the whole turns of the keyframe ahead, so that the
    // angles arrive at its stored numbers rather than a turn away.
    if (s >= 0.5) out.pose.rotation = out.pose.rotation + (b.pose.rotation - Angles(i_ + 1));
    return out;
  }

 private:
  TPoint3D& Angles(std::size_t k) { return angles_[k - lo_]; }
  const TPoint3D& Angles(std::size_t k) const { return angles_[k - lo_]; }

  // The rate of change at keyframe k of a value: the mean of the rates over
  // the intervals on either side, each per second, so that uneven spacing
  // keeps a steady speed steady. (Weighting them by the other interval's
  // length, as the parabola through three keyframes does, overshoots far
  // beside a short interval.) At rest at the ends.
  template <class Value>
  TPoint3D Slope(std::size_t k, const Value& value) const {
    if (k == 0 || k + 1 == keys_.size()) return {};
    const double h0 = keys_[k].time - keys_[k - 1].time;
    const double h1 = keys_[k + 1].time - keys_[k].time;
    const TPoint3D slope = 0.5 * ((1.0 / h0) * (value(k) - value(k - 1)) + (1.0 / h1) * (value(k + 1) - value(k)));
    // Keyframes a few ulps apart make rates beyond any number: rest there instead.
    return IsFinite(slope) ? slope : TPoint3D{};
  }

  // The cubic Hermite curve of a value through keyframes i and i + 1, with
  // the slopes above: its velocity at a keyframe is the same from either side.
  template <class Value>
  TPoint3D Curve(double s, const Value& value) const {
    const double h = keys_[i_ + 1].time - keys_[i_].time;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    return h00 * value(i_) + (h10 * h) * Slope(i_, value) + h01 * value(i_ + 1) + (h11 * h) * Slope(i_ + 1, value);
  }

  std::span<const TCameraKeyFrame> keys_;
  std::size_t i_;
  std::size_t lo_ = 0;
  std::size_t hi_ = 0;
  std::array<TPoint3D, 4> angles_{};
};

}  // namespace

TCameraKeyFrame PoseAt(std::span<const TCameraKeyFrame> keys, double time) {
  if (keys.empty()) return TCameraKeyFrame{time, {}, {}, TCameraProjection::Perspective};
  if (std::isnan(time)) return keys.front();
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](double t, const TCameraKeyFrame& k) { return t < k.time; });
  if (after == keys.begin()) return keys.front();
  if (after == keys.end()) return keys.back();
  const auto i = static_cast<std::size_t>(after - keys.begin()) - 1;
  if (keys[i].time == time) return keys[i];
  return TSegment(keys, i).At(time);
}

}  // namespace camera_path
