#include "components/path/PathInterpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace camera_path {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

TPoint3D operator+(const TPoint3D& a, const TPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TPoint3D operator-(const TPoint3D& a, const TPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TPoint3D operator*(double k, const TPoint3D& a) { return {k * a.x, k * a.y, k * a.z}; }

bool IsFinite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The whole turns that bring `angle` within half a turn of `near`.
double TurnsTowards(double angle, double near) { return 360.0 * std::round((near - angle) / 360.0); }

TQuat AxisAngle(double degrees, int axis) {
  const double half = 0.5 * degrees * kRadians;
  TQuat q{std::cos(half), 0.0, 0.0, 0.0};
  const double s = std::sin(half);
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
  return q;
}

TQuat Slerp(const TQuat& a, const TQuat& b, double s) { return Multiply(a, Exp(s * Log(Multiply(Conjugate(a), b)))); }

// The segment from keyframe i to i + 1 and its neighbours, as the curve sees them.
class TSegment {
 public:
  TSegment(std::span<const TCameraKeyFrame> keys, std::size_t i) : keys_(keys), i_(i) {
    lo_ = i == 0 ? 0 : i - 1;
    hi_ = std::min(i + 2, keys.size() - 1);
    for (std::size_t k = lo_; k <= hi_; ++k) angles_[k - lo_] = CanonicalAngles(keys[k].pose.rotation);
    // Yaw and roll unwrapped outwards from keyframe i, so each step turns the short way.
    for (std::size_t k = i + 1; k <= hi_; ++k) Unwrap(Angles(k), Angles(k - 1));
    for (std::size_t k = i; k-- > lo_;) Unwrap(Angles(k), Angles(k + 1));
    for (std::size_t k = lo_; k <= hi_; ++k) turns_[k - lo_] = FromAngles({Angles(k).x, Angles(k).y, 0.0});
  }

  TCameraKeyFrame At(double time) const {
    const TCameraKeyFrame& a = keys_[i_];
    const TCameraKeyFrame& b = keys_[i_ + 1];
    const double h = b.time - a.time;
    const double s = (time - a.time) / h;
    TCameraKeyFrame out;
    out.time = time;
    out.projection = a.projection;
    out.pose.position = Curve(s, [](const TCameraKeyFrame& k) { return k.pose.position; });
    out.target = Curve(s, [](const TCameraKeyFrame& k) { return k.target; });

    // The view direction from the quaternion curve; yaw and roll as numbers,
    // the yaw to pick the turn and to stand in where the direction is vertical.
    const TPoint3D unwrapped = Curve(s, [this](std::size_t k) { return Angles(k); });
    const TPoint3D direction = ToAngles(Turn(s));
    double yaw = direction.y;
    if (std::cos(direction.x * kRadians) < 1e-9) yaw = unwrapped.y;
    yaw += TurnsTowards(yaw, unwrapped.y);
    double roll = unwrapped.z;
    // Past the middle, the whole turns of the keyframe ahead, so that yaw and
    // roll arrive at its stored numbers rather than a turn away.
    if (s >= 0.5) {
      const TPoint3D ahead = CanonicalAngles(b.pose.rotation);
      yaw += ahead.y - Angles(i_ + 1).y;
      roll += ahead.z - Angles(i_ + 1).z;
    }
    out.pose.rotation = {direction.x, yaw, roll};
    return out;
  }

 private:
  static void Unwrap(TPoint3D& angles, const TPoint3D& from) {
    angles.y += TurnsTowards(angles.y, from.y);
    angles.z += TurnsTowards(angles.z, from.z);
  }
  TPoint3D& Angles(std::size_t k) { return angles_[k - lo_]; }
  const TPoint3D& Angles(std::size_t k) const { return angles_[k - lo_]; }
  const TQuat& Orientation(std::size_t k) const { return turns_[k - lo_]; }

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

  // The cubic Hermite curve of a value through keyframes i and i + 1.
  template <class Field>
  TPoint3D Curve(double s, const Field& field) const {
    const auto value = [&](std::size_t k) -> TPoint3D {
      if constexpr (std::is_invocable_v<Field, std::size_t>) {
        return field(k);
      } else {
        return field(keys_[k]);
      }
    };
    const double h = keys_[i_ + 1].time - keys_[i_].time;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    return h00 * value(i_) + (h10 * h) * Slope(i_, value) + h01 * value(i_ + 1) + (h11 * h) * Slope(i_ + 1, value);
  }

  // The angular velocity at keyframe k, in the keyframe's own frame, radians per second.
  TPoint3D AngularVelocity(std::size_t k) const {
    if (k == 0 || k + 1 == keys_.size()) return {};
    const double h0 = keys_[k].time - keys_[k - 1].time;
    const double h1 = keys_[k + 1].time - keys_[k].time;
    // The axis of a turn is the same in the frames before and after it.
    const TPoint3D d0 = (1.0 / h0) * Log(Multiply(Conjugate(Orientation(k - 1)), Orientation(k)));
    const TPoint3D d1 = (1.0 / h1) * Log(Multiply(Conjugate(Orientation(k)), Orientation(k + 1)));
    const TPoint3D omega = 0.5 * (d0 + d1);
    // A control point must stay less than half a turn from its keyframe, or
    // the slerps towards it take the other way round: at most a quarter turn
    // over a third of the longer interval. Both segments see the same limit.
    const double limit = 1.5 * std::numbers::pi / std::max(h0, h1);
    const double speed = std::sqrt(omega.x * omega.x + omega.y * omega.y + omega.z * omega.z);
    if (!std::isfinite(speed)) return {};
    return speed > limit ? (limit / speed) * omega : omega;
  }

  // A Bézier curve of orientations by repeated slerps: its velocity at each end
  // is three times the turn to the inner control point, so placing those by
  // the keyframes' angular velocities joins the segments without a kink.
  TQuat Turn(double s) const {
    const double h = keys_[i_ + 1].time - keys_[i_].time;
    const TQuat& p0 = Orientation(i_);
    const TQuat& p3 = Orientation(i_ + 1);
    const TQuat p1 = Multiply(p0, Exp((h / 3.0) * AngularVelocity(i_)));
    const TQuat p2 = Multiply(p3, Exp((-h / 3.0) * AngularVelocity(i_ + 1)));
    const TQuat a = Slerp(p0, p1, s), b = Slerp(p1, p2, s), c = Slerp(p2, p3, s);
    return Slerp(Slerp(a, b, s), Slerp(b, c, s), s);
  }

  std::span<const TCameraKeyFrame> keys_;
  std::size_t i_;
  std::size_t lo_ = 0;
  std::size_t hi_ = 0;
  std::array<TPoint3D, 4> angles_{};
  std::array<TQuat, 4> turns_{};
};

}  // namespace

TQuat Multiply(const TQuat& a, const TQuat& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

TQuat Conjugate(const TQuat& q) { return {q.w, -q.x, -q.y, -q.z}; }

TQuat Exp(const TPoint3D& v) {
  const double angle = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const double half = 0.5 * angle;
  // sin(half) / angle, by its series near 0 where the quotient loses digits.
  const double k = angle < 1e-6 ? 0.5 - angle * angle / 48.0 : std::sin(half) / angle;
  return {std::cos(half), k * v.x, k * v.y, k * v.z};
}

TPoint3D Log(const TQuat& q) {
  const double sign = q.w < 0 ? -1.0 : 1.0;
  const double w = sign * q.w;
  const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  const double angle = 2.0 * std::atan2(s, w);
  const double k = s < 1e-12 ? 2.0 / std::max(w, 1e-300) : angle / s;
  return {sign * k * q.x, sign * k * q.y, sign * k * q.z};
}

TQuat FromAngles(const TPoint3D& degrees) {
  return Multiply(Multiply(AxisAngle(degrees.z, 2), AxisAngle(degrees.x, 0)), AxisAngle(degrees.y, 1));
}

TPoint3D ToAngles(const TQuat& q) {
  // The rows of Rz(c) Rx(a) Ry(b): the third is (-cos a sin b, sin a, cos a cos b)
  // whatever the roll; the second column holds the roll.
  const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
  const double r21 = 2.0 * (q.y * q.z + q.w * q.x);
  const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  const double r01 = 2.0 * (q.x * q.y - q.w * q.z);
  const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  return {std::asin(std::clamp(r21, -1.0, 1.0)) / kRadians, std::atan2(-r20, r22) / kRadians,
          std::atan2(-r01, r11) / kRadians};
}

TPoint3D CanonicalAngles(const TPoint3D& degrees) {
  const double pitch = std::remainder(degrees.x, 360.0);
  if (pitch > 90.0) return {180.0 - pitch, degrees.y + 180.0, degrees.z + 180.0};
  if (pitch < -90.0) return {-180.0 - pitch, degrees.y + 180.0, degrees.z + 180.0};
  return {pitch, degrees.y, degrees.z};
}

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
