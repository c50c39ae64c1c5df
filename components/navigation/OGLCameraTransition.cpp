#include "components/navigation/OGLCameraTransition.h"

#include <algorithm>
#include <cmath>

#include "components/navigation/OGLPointMath.h"

namespace navigation {
namespace {

using namespace points;

// Below this the ends count as having no roll (the camera holds floats).
constexpr double kNoRoll = 1e-6;

struct TQuat {
  double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
};

TQuat Mul(const TQuat& a, const TQuat& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

TQuat AboutAxis(double degrees, double ax, double ay, double az) {
  const double half = degrees * kRadians / 2.0;
  const double s = std::sin(half);
  return {std::cos(half), ax * s, ay * s, az * s};
}

TPoint3D Rotate(const TQuat& q, const TPoint3D& v) {
  // v + 2w (u × v) + 2 u × (u × v), u the vector part.
  const TPoint3D u{q.x, q.y, q.z};
  const TPoint3D t = Scale(Cross(u, v), 2.0);
  return Add(Add(v, Scale(t, q.w)), Cross(u, t));
}

TPoint3D RotateBack(const TQuat& q, const TPoint3D& v) { return Rotate({q.w, -q.x, -q.y, -q.z}, v); }

// The camera's axes in the world: the view applies Rz · Rx · Ry to the world,
// so the camera turns by the inverse, Ry(-ry) · Rx(-rx) · Rz(-rz).
TQuat CameraToWorld(const TPoint3D& rotation) {
  return Mul(Mul(AboutAxis(-rotation.y, 0, 1, 0), AboutAxis(-rotation.x, 1, 0, 0)), AboutAxis(-rotation.z, 0, 0, 1));
}

TQuat Slerp(const TQuat& a, TQuat b, double s) {
  double cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  if (cosine < 0.0) {  // the shorter way round
    b = {-b.w, -b.x, -b.y, -b.z};
    cosine = -cosine;
  }
  double ka = 1.0 - s;
  double kb = s;
  if (cosine < 0.9999) {
    const double angle = std::acos(cosine);
    const double sine = std::sin(angle);
    ka = std::sin((1.0 - s) * angle) / sine;
    kb = std::sin(s * angle) / sine;
  }
  TQuat q{ka * a.w + kb * b.w, ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z};
  const double norm = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return {q.w / norm, q.x / norm, q.y / norm, q.z / norm};
}

// Unit vectors a to b along the great circle; a itself when they are opposite
// or either is zero (no sensible way round).
TPoint3D SlerpDirection(const TPoint3D& a, const TPoint3D& b, double s) {
  const double cosine = std::clamp(Dot(a, b), -1.0, 1.0);
  const double angle = std::acos(cosine);
  const double sine = std::sin(angle);
  if (sine < 1e-9) return cosine > 0.0 ? a : (s < 0.5 ? a : b);
  return Add(Scale(a, std::sin((1.0 - s) * angle) / sine), Scale(b, std::sin(s * angle) / sine));
}

// The camera's Euler angles of orientation q: pitch from the line of sight,
// yaw from its heading, and roll from the camera's right.
TPoint3D RotationOf(const TQuat& q, bool roll_free) {
  const TPoint3D f = Rotate(q, {0, 0, -1});
  const TPoint3D u = Rotate(q, {0, 1, 0});
  const TPoint3D r = Rotate(q, {1, 0, 0});
  const double pitch = std::asin(std::clamp(-f.y, -1.0, 1.0)) * kDegrees;
  const double c = std::cos(pitch * kRadians);
  const double s = std::sin(pitch * kRadians);
  if (roll_free) {
    // With no roll, the line of sight and the up vector lean the same way:
    // cos(pitch) · forward + sin(pitch) · up is the level heading, also at the
    // poles, where the forward's heading is lost and the up's is not.
    const double hx = c * f.x + s * u.x;
    const double hz = c * f.z + s * u.z;
    if (std::hypot(hx, hz) > 1e-9) return {pitch, std::atan2(hx, -hz) * kDegrees, 0.0};
  }
  // At a pole the forward's heading is lost: the roll takes all the turn.
  const double yaw = c > 1e-9 ? std::atan2(f.x, -f.z) * kDegrees : 0.0;
  const double roll = std::atan2(-Dot(r, Up(pitch, yaw)), Dot(r, Right(yaw))) * kDegrees;
  return {pitch, yaw, roll};
}

bool RollFree(const TPoint3D& rotation) { return std::abs(rotation.z) <= kNoRoll && std::abs(rotation.x) <= 90.0; }

}  // namespace

double Ease(double t) {
  const double x = std::clamp(t, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

TCameraPose Interpolate(const TCameraPose& from, const TCameraPose& to, double s) {
  if (!(s > 0.0)) return from;
  if (s >= 1.0) return to;
  const TQuat q_from = CameraToWorld(from.eye.rotation);
  const TQuat q_to = CameraToWorld(to.eye.rotation);
  TCameraPose pose;
  pose.projection = to.projection;
  pose.eye.rotation = RotationOf(Slerp(q_from, q_to, s), RollFree(from.eye.rotation) && RollFree(to.eye.rotation));

  // The camera's offset from its target in its own axes: (0, 0, d) when aimed.
  const TPoint3D offset_from = RotateBack(q_from, Sub(from.eye.position, from.target));
  const TPoint3D offset_to = RotateBack(q_to, Sub(to.eye.position, to.target));
  const double length_from = Length(offset_from);
  const double length_to = Length(offset_to);
  double length = length_from + (length_to - length_from) * s;
  // The target's share of its way: s at one distance; across scales it goes
  // with the distance, (d(s) - d0) / (d1 - d0), so that it crosses the view at
  // a steady pace in the view's own size instead of racing across a tiny view.
  double share = s;
  if (length_from > 0.0 && length_to > 0.0) {
    const double log_ratio = std::log(length_to / length_from);
    length = length_from * std::exp(s * log_ratio);
    if (std::abs(log_ratio) > 1e-12) share = std::expm1(s * log_ratio) / std::expm1(log_ratio);
  }
  pose.target = Add(from.target, Scale(Sub(to.target, from.target), share));
  TPoint3D direction{0, 0, 1};
  if (length_from > 0.0 && length_to > 0.0) {
    direction = SlerpDirection(Scale(offset_from, 1.0 / length_from), Scale(offset_to, 1.0 / length_to), s);
  } else if (length_from > 0.0) {
    direction = Scale(offset_from, 1.0 / length_from);
  } else if (length_to > 0.0) {
    direction = Scale(offset_to, 1.0 / length_to);
  }
  // The offset turns with the orientation actually written, so an aimed camera stays aimed.
  const TQuat q_now = CameraToWorld(pose.eye.rotation);
  pose.eye.position = Add(pose.target, Rotate(q_now, Scale(direction, length)));
  return pose;
}

TCameraTransition::TCameraTransition(const TCameraPose& from, const TCameraPose& to, double duration_ms)
    : from_(from), to_(to), duration_ms_(std::isfinite(duration_ms) ? duration_ms : 0.0) {}

TCameraPose TCameraTransition::At(double elapsed_ms) const {
  if (Done(elapsed_ms)) return to_;
  if (!(elapsed_ms > 0.0)) return from_;
  return Interpolate(from_, to_, Ease(elapsed_ms / duration_ms_));
}

}  // namespace navigation
