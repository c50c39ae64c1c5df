// The formulas are in OGLCameraMoves.h, beside the declarations.
#include "components/navigation/OGLCameraMoves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/navigation/OGLPointMath.h"

namespace navigation {
namespace {

using namespace points;

// Far beyond any scene, still finite in single precision (as the wheel's zoom).
constexpr double kMaxDistance = 1e30;
// Room beyond the sphere, relative to its far side: the camera holds single
// precision, whose rounding of position and planes is far below this.
constexpr double kDepthSlack = 1e-3;

bool Positive(double value) { return value > 0.0 && std::isfinite(value); }

bool ValidLens(const TLens& lens) { return lens.view_angle > 0.0 && lens.view_angle < 180.0 && Positive(lens.aspect); }

}  // namespace

std::optional<double> FitDistance(const TSphere& sphere, const TLens& lens, double margin) {
  if (!Positive(sphere.radius) || !ValidLens(lens) || !(margin >= 0.0 && margin < 1.0)) return std::nullopt;
  // The narrower axis limits: the horizontal half extent is aspect times the vertical.
  const double tan_limit = std::min(1.0, lens.aspect) * std::tan(lens.view_angle * kRadians / 2.0);
  const double tan_outline = (1.0 - margin) * tan_limit;
  if (!Positive(tan_outline)) return std::nullopt;
  double distance = 0.0;
  if (lens.projection == TProjection::Perspective) {
    // The tangent cone's half angle a: sin a = r / d, its outline at tan a.
    distance = sphere.radius * std::sqrt(1.0 + tan_outline * tan_outline) / tan_outline;
  } else {
    // The half extent d · tan_limit equals r / (1 - margin).
    distance = sphere.radius / tan_outline;
  }
  if (!Positive(distance) || distance > kMaxDistance) return std::nullopt;
  return distance;
}

std::optional<TCameraPose> Fit(const TCameraPose& pose, const TSphere& sphere, double view_angle, double aspect,
                               double margin) {
  const std::optional<double> distance = FitDistance(sphere, {view_angle, aspect, pose.projection}, margin);
  if (!distance) return std::nullopt;
  TCameraPose fitted = pose;
  fitted.target = sphere.centre;
  // The roll turns about the line of sight, so the direction is pitch's and yaw's.
  const TPoint3D forward = Forward(pose.eye.rotation.x, pose.eye.rotation.y);
  fitted.eye.position = Sub(sphere.centre, Scale(forward, *distance));
  return fitted;
}

TDepthRange WidenDepthRange(const TDepthRange& current, double distance, double radius) {
  if (!std::isfinite(distance) || !Positive(radius)) return current;
  TDepthRange widened = current;
  const double slack = kDepthSlack * (std::abs(distance) + radius);
  const double far_needed = distance + radius + slack;
  widened.far_plane = std::max(current.far_plane, far_needed);
  // Where the sphere reaches the camera (an orthographic fit at a wide angle),
  // the near plane stops at the depth buffer's limit.
  const double near_needed = std::max(distance - radius - slack, widened.far_plane / kMaxDepthRatio);
  widened.near_plane = std::min(current.near_plane, near_needed);
  return widened;
}

double OrthoHalfHeight(double distance, double view_angle) { return distance * std::tan(view_angle * kRadians / 2.0); }

TOrthoVolume OrthoVolume(double distance, double view_angle, double aspect) {
  const double half_height = OrthoHalfHeight(distance, view_angle);
  const double half_width = (Positive(aspect) ? aspect : 1.0) * half_height;
  return {-half_width, half_width, -half_height, half_height};
}

double PanDepth(TProjection projection, double point_depth, double target_distance) {
  return projection == TProjection::Orthographic ? target_distance : point_depth;
}

double NotchFactor(double notches) { return std::pow(kNotchFactor, notches); }

double PinchFactor(double value) {
  if (!std::isfinite(value) || !(value > -1.0)) return 1.0;
  return 1.0 / (1.0 + value);
}

double SpreadFactor(double before, double after) {
  if (!Positive(before) || !Positive(after)) return 1.0;
  return before / after;
}

TCameraPose ZoomBy(const TCameraPose& pose, double factor, const std::optional<TPoint3D>& toward, double min_distance) {
  const double distance = Length(Sub(pose.target, pose.eye.position));
  if (!Positive(distance) || !Positive(factor)) return pose;
  double scale = factor;
  const double zoomed = distance * factor;
  if (!std::isfinite(zoomed) || zoomed > kMaxDistance) {
    scale = std::max(1.0, kMaxDistance / distance);
  } else if (factor < 1.0 && (zoomed < min_distance || !(zoomed > 0.0))) {
    // Never nearer than the limit, and never pushed out by a zoom in; a zoom
    // out from inside the limit goes out as asked.
    scale = std::min(1.0, std::max(min_distance, std::numeric_limits<double>::min()) / distance);
  }
  // A scaling about the fixed point keeps the point's direction from the
  // camera (perspective) and its offset across the view relative to the half
  // height, which scales with the distance (orthographic).
  const TPoint3D fixed = toward.value_or(pose.target);
  TCameraPose moved = pose;
  moved.eye.position = Add(fixed, Scale(Sub(pose.eye.position, fixed), scale));
  moved.target = Add(fixed, Scale(Sub(pose.target, fixed), scale));
  return moved;
}

TCameraPose Recentre(const TCameraPose& pose, const TPoint3D& point) {
  TCameraPose moved = pose;
  moved.eye.position = Add(pose.eye.position, Sub(point, pose.target));
  moved.target = point;
  return moved;
}

TPoint3D StandardViewRotation(TStandardView view) {
  switch (view) {
    case TStandardView::Front: return {0.0, 0.0, 0.0};
    case TStandardView::Back: return {0.0, -180.0, 0.0};
    case TStandardView::Left: return {0.0, 90.0, 0.0};
    case TStandardView::Right: return {0.0, -90.0, 0.0};
    // Pitch 90 looks straight down with -Z up on the screen; -90 up with +Z up.
    case TStandardView::Top: return {90.0, 0.0, 0.0};
    case TStandardView::Bottom: return {-90.0, 0.0, 0.0};
    case TStandardView::Isometric:
      // Looking along -(1, 1, 1) / sqrt(3): pitch asin(1 / sqrt(3)), yaw -45.
      return {std::asin(1.0 / std::sqrt(3.0)) * kDegrees, -45.0, 0.0};
  }
  return {};
}

std::optional<TCameraPose> StandardView(const TCameraPose& pose, TStandardView view) {
  const double distance = Length(Sub(pose.target, pose.eye.position));
  if (!Positive(distance)) return std::nullopt;
  TCameraPose turned = pose;
  turned.eye.rotation = StandardViewRotation(view);
  turned.eye.position = Sub(pose.target, Scale(Forward(turned.eye.rotation.x, turned.eye.rotation.y), distance));
  return turned;
}

TOrbit RotateGesture(const TOrbit& orbit, double degrees) { return Turn(orbit, degrees / kDegreesPerPixel, 0.0); }

}  // namespace navigation
