/// @file
/// The navigation's maths: where the camera stands and how it is turned for an
/// orbit about a target, and how drags, wheel notches and keys change the orbit.
/// Pure code: no GL, no window, no component.
///
/// The view's camera transform (OGLViewFrame.cpp, ApplyCamera) is
///
///   clip = Persp · Rz(rz) · Rx(rx) · Ry(ry) · T(-p) · world
///
/// with the rotations (degrees, glRotatef's right-handed sense) on the
/// projection and the translation on the model-view. Eye space looks down -Z
/// with +Y up, so with no roll (rz = 0) the eye's axes in the world are the
/// columns of (Rx(rx) · Ry(ry))⁻¹ = Ry(-ry) · Rx(-rx):
///
///   forward f = Ry(-ry) Rx(-rx) (0, 0, -1) = ( cos rx sin ry, -sin rx, -cos rx cos ry)
///   right   r = Ry(-ry) Rx(-rx) (1, 0, 0)  = ( cos ry,         0,       sin ry)
///   up      u = Ry(-ry) Rx(-rx) (0, 1, 0)  = ( sin rx sin ry,  cos rx, -sin rx cos ry)
///
/// An orbit is (target t, distance d, pitch rx, yaw ry); its camera is
///
///   Position = t - d · f(rx, ry),   Rotation = (rx, ry, 0)
///
/// and aiming a camera at p on t solves f = (t - p) / |t - p| for the angles:
///
///   rx = asin(-f.y),   ry = atan2(f.x, -f.z)
///
/// Positive rx looks down, positive ry turns the view towards +X.
#pragma once

#include <optional>

#include "platform/model/Export.h"

/// A point or a direction in the world, in scene units.
struct OGL_EXPORT TPoint3D {
  ///@{
  /// The coordinates.
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  ///@}
  friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

/// A camera as the view applies it: position, and rotation in degrees about X, Y, Z.
struct OGL_EXPORT TEyePose {
  /// Where the camera stands.
  TPoint3D position;
  /// The camera's rotation in degrees about X, Y and Z.
  TPoint3D rotation;
  friend bool operator==(const TEyePose&, const TEyePose&) = default;
};

/// A camera orbiting a target: distance, pitch and yaw, with no roll.
struct OGL_EXPORT TOrbit {
  /// The point the camera looks at.
  TPoint3D target;
  double distance = 0.0;  ///< from the camera to the target, > 0
  double pitch = 0.0;     ///< degrees, the camera's rotation about X, within ±kMaxPitch (±90 from a view at a pole)
  double yaw = 0.0;       ///< degrees, the camera's rotation about Y, in [-180, 180)
};

namespace navigation {

/// Each wheel notch (120 eighths of a degree) forward multiplies the distance by this.
inline constexpr double kNotchFactor = 0.9;
/// Eighths of a degree in one wheel notch.
inline constexpr int kEighthsPerNotch = 120;
/// A touchpad's scroll of this many pixels zooms as much as one notch.
inline constexpr double kPixelsPerNotch = 120.0;
/// A drag turns the scene by this much per logical pixel.
inline constexpr double kDegreesPerPixel = 0.5;
/// An arrow key turns by this much, as a drag in its direction.
inline constexpr double kKeyStepDegrees = 5.0;
/// Turns keep the pitch this far from the poles, where the yaw would lose its
/// meaning; a camera already beyond it (a view from the top) keeps its pitch
/// until turned away from the pole.
inline constexpr double kMaxPitch = 89.0;

/// The direction the camera looks in at `pitch` and `yaw` (degrees).
OGL_EXPORT TPoint3D Forward(double pitch, double yaw);
/// The camera's right at `yaw` (degrees).
OGL_EXPORT TPoint3D Right(double yaw);
/// The camera's up at `pitch` and `yaw` (degrees).
OGL_EXPORT TPoint3D Up(double pitch, double yaw);

/// The orbit of a camera aimed at `target` from where it stands: distance kept,
/// no roll. Nothing when the camera stands on the target (no direction to aim in).
OGL_EXPORT std::optional<TOrbit> AimAt(const TPoint3D& position, const TPoint3D& target);
/// Whether the camera already looks straight at `target` with no roll, within
/// `tolerance` degrees; then its own pitch and yaw describe the orbit.
OGL_EXPORT bool IsAimedAt(const TEyePose& eye, const TPoint3D& target, double tolerance = 1e-3);
/// The orbit of `eye` about `target`: the camera's own angles when it is aimed
/// at the target, else aimed from where it stands.
OGL_EXPORT std::optional<TOrbit> OrbitOf(const TEyePose& eye, const TPoint3D& target);
/// The camera position and rotation of `orbit`.
OGL_EXPORT TEyePose PoseOf(const TOrbit& orbit);

/// A drag of (dx, dy) logical pixels (y down) turns as if the scene were
/// grabbed: right turns the scene right about the world's vertical (the camera
/// goes left), down tilts its top towards the viewer (the camera goes up).
OGL_EXPORT TOrbit Turn(const TOrbit& orbit, double dx, double dy);
/// Turns by angles: yaw about the world's vertical, pitch about the camera's horizontal.
OGL_EXPORT TOrbit TurnByDegrees(const TOrbit& orbit, double yaw, double pitch);
/// Zooms by `notches` (positive: towards the target), never to less than `min_distance`.
OGL_EXPORT TOrbit Zoom(const TOrbit& orbit, double notches, double min_distance);
/// The notches of a wheel event: the pixel delta when the device gives one
/// (touchpads), else the angle in eighths of a degree.
OGL_EXPORT double WheelNotches(int angle_eighths, int pixel_delta);
/// Moves camera and target in the view plane by a drag of (dx, dy) logical
/// pixels (y down), so that a point at eye depth `depth` under the cursor stays
/// under it: `view_height` logical pixels span 2 · depth · tan(view_angle / 2).
OGL_EXPORT TOrbit Pan(const TOrbit& orbit, double dx, double dy, double view_height, double view_angle, double depth);
/// A point's depth along the orbit's line of sight, from the camera.
OGL_EXPORT double EyeDepth(const TOrbit& orbit, const TPoint3D& point);

}  // namespace navigation
