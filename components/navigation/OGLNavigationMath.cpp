// The formulas are in OGLNavigationMath.h, beside the declarations.
#include "components/OGLNavigationMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace navigation {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kDegrees = 180.0 / std::numbers::pi;
// Far beyond any scene, still finite in single precision.
constexpr double kMaxDistance = 1e30;

TPoint3D Add(const TPoint3D& a, const TPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TPoint3D Sub(const TPoint3D& a, const TPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TPoint3D Scale(const TPoint3D& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const TPoint3D& a, const TPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const TPoint3D& a) { return std::sqrt(Dot(a, a)); }

// Into [-180, 180): a yaw that grows without end would lose precision.
double WrapYaw(double yaw) {
  const double wrapped = std::fmod(yaw + 180.0, 360.0);
  return (wrapped < 0.0 ? wrapped + 360.0 : wrapped) - 180.0;
}

// A camera already nearer a pole (a view from the top) keeps its pitch until it
// is turned away, instead of jumping to the limit with the first pixel.
double ClampPitch(double pitch, double from) {
  const double limit = std::clamp(std::abs(from), kMaxPitch, 90.0);
  return std::clamp(pitch, -limit, limit);
}

}  // namespace

TPoint3D Forward(double pitch, double yaw) {
  const double rx = pitch * kRadians;
  const double ry = yaw * kRadians;
  return {std::cos(rx) * std::sin(ry), -std::sin(rx), -std::cos(rx) * std::cos(ry)};
}

TPoint3D Right(double yaw) {
  const double ry = yaw * kRadians;
  return {std::cos(ry), 0.0, std::sin(ry)};
}

TPoint3D Up(double pitch, double yaw) {
  const double rx = pitch * kRadians;
  const double ry = yaw * kRadians;
  return {std::sin(rx) * std::sin(ry), std::cos(rx), -std::sin(rx) * std::cos(ry)};
}

std::optional<TOrbit> AimAt(const TPoint3D& position, const TPoint3D& target) {
  const TPoint3D to_target = Sub(target, position);
  const double distance = Length(to_target);
  if (!(distance > 0.0) || !std::isfinite(distance)) return std::nullopt;
  const TPoint3D f = Scale(to_target, 1.0 / distance);
  TOrbit orbit;
  orbit.target = target;
  orbit.distance = distance;
  orbit.pitch = std::asin(std::clamp(-f.y, -1.0, 1.0)) * kDegrees;
  orbit.yaw = WrapYaw(std::atan2(f.x, -f.z) * kDegrees);
  return orbit;
}

bool IsAimedAt(const TEyePose& eye, const TPoint3D& target, double tolerance) {
  if (std::abs(eye.rotation.z) > tolerance || std::abs(eye.rotation.x) > 90.0) return false;
  const TPoint3D to_target = Sub(target, eye.position);
  const double distance = Length(to_target);
  if (!(distance > 0.0)) return false;
  const double cosine = Dot(Forward(eye.rotation.x, eye.rotation.y), to_target) / distance;
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * kDegrees <= tolerance;
}

std::optional<TOrbit> OrbitOf(const TEyePose& eye, const TPoint3D& target) {
  if (!IsAimedAt(eye, target)) return AimAt(eye.position, target);
  TOrbit orbit;
  orbit.target = target;
  orbit.distance = Length(Sub(target, eye.position));
  orbit.pitch = eye.rotation.x;
  orbit.yaw = eye.rotation.y;
  return orbit;
}

TEyePose PoseOf(const TOrbit& orbit) {
  TEyePose eye;
  eye.position = Sub(orbit.target, Scale(Forward(orbit.pitch, orbit.yaw), orbit.distance));
  eye.rotation = {orbit.pitch, orbit.yaw, 0.0};
  return eye;
}

TOrbit TurnByDegrees(const TOrbit& orbit, double yaw, double pitch) {
  TOrbit turned = orbit;
  turned.yaw = WrapYaw(orbit.yaw + yaw);
  turned.pitch = ClampPitch(orbit.pitch + pitch, orbit.pitch);
  return turned;
}

TOrbit Turn(const TOrbit& orbit, double dx, double dy) {
  return TurnByDegrees(orbit, dx * kDegreesPerPixel, dy * kDegreesPerPixel);
}

TOrbit Zoom(const TOrbit& orbit, double notches, double min_distance) {
  TOrbit zoomed = orbit;
  const double distance = orbit.distance * std::pow(kNotchFactor, notches);
  if (!std::isfinite(distance) || distance > kMaxDistance) {
    zoomed.distance = std::max(orbit.distance, kMaxDistance);
  } else if (distance < min_distance || !(distance > 0.0)) {
    // Never nearer than the limit, and never pushed out by a zoom in.
    zoomed.distance = std::min(orbit.distance, std::max(min_distance, std::numeric_limits<double>::min()));
  } else {
    zoomed.distance = distance;
  }
  return zoomed;
}

double WheelNotches(int angle_eighths, int pixel_delta) {
  if (pixel_delta != 0) return pixel_delta / kPixelsPerNotch;
  return static_cast<double>(angle_eighths) / kEighthsPerNotch;
}

TOrbit Pan(const TOrbit& orbit, double dx, double dy, double view_height, double view_angle, double depth) {
  if (!(view_height > 0.0) || !(depth > 0.0)) return orbit;
  const double units_per_pixel = 2.0 * depth * std::tan(view_angle * kRadians / 2.0) / view_height;
  if (!std::isfinite(units_per_pixel)) return orbit;
  // The scene follows the cursor, so the camera moves against it: left for a
  // drag to the right, up for a drag down (y grows downwards).
  const TPoint3D shift = Add(Scale(Right(orbit.yaw), -dx * units_per_pixel),
                             Scale(Up(orbit.pitch, orbit.yaw), dy * units_per_pixel));
  TOrbit panned = orbit;
  panned.target = Add(orbit.target, shift);
  return panned;
}

double EyeDepth(const TOrbit& orbit, const TPoint3D& point) {
  const TEyePose eye = PoseOf(orbit);
  return Dot(Sub(point, eye.position), Forward(orbit.pitch, orbit.yaw));
}

}  // namespace navigation
