/// @file
/// The camera moves beyond turning, panning and zooming: fitting a bounding
/// sphere, the orthographic projection's volume, zooming toward a point,
/// recentring, the standard views and the touchpad's gestures. Pure code, in
/// the camera's own convention (components/OGLNavigationMath.h): rotation in
/// degrees about X, Y, Z as the view applies it, eye space looking down -Z.
///
/// Orthographic: the view's half height is d · tan(viewAngle / 2), with d the
/// camera's distance to the target, so that what lies on the target's plane
/// keeps its size when the projection changes, and zooming (which scales d)
/// scales the picture as in perspective.
///
/// Private to the library: the navigation and the widget call these.
#pragma once

#include <optional>

#include "components/OGLNavigationMath.h"

namespace navigation {

/// How the view maps eye space to the picture.
enum class TProjection { Perspective, Orthographic };

/// Everything a camera move changes: the camera, its target and the projection.
/// Undo restores it and transitions interpolate it.
struct TCameraPose {
  /// The camera's position and rotation.
  TEyePose eye;
  /// The point the camera orbits.
  TPoint3D target;
  /// The projection the view draws with.
  TProjection projection = TProjection::Perspective;
  friend bool operator==(const TCameraPose&, const TCameraPose&) = default;
};

/// The lens a fit aims for: what the view draws of eye space.
struct TLens {
  double view_angle = 45.0;  ///< vertical field of view, degrees, in (0, 180)
  double aspect = 1.0;       ///< the viewport's width / height, > 0
  TProjection projection = TProjection::Perspective;
};

/// A bounding sphere of the scene.
struct TSphere {
  TPoint3D centre;      ///< in scene units
  double radius = 1.0;  ///< > 0
};

/// The near and far clipping distances of the camera.
struct TDepthRange {
  double near_plane = 0.1;  ///< > 0
  double far_plane = 10.0;  ///< beyond the near plane
};

/// The orthographic view volume across the view: glOrtho's first four arguments.
struct TOrthoVolume {
  ///@{
  /// Eye-space extents of the view at every depth.
  double left = -1.0;
  double right = 1.0;
  double bottom = -1.0;
  double top = 1.0;
  ///@}
};

/// The standard views, each looking at the target from its current distance.
enum class TStandardView {
  Front,     ///< from +Z, looking down -Z, +Y up
  Back,      ///< from -Z, +Y up
  Left,      ///< from -X, +Y up
  Right,     ///< from +X, +Y up
  Top,       ///< from +Y, -Z up on the screen
  Bottom,    ///< from -Y, +Z up on the screen
  Isometric  ///< from (1, 1, 1), showing the +X, +Y and +Z faces, +Y upwards
};

/// Part of the view's half extent that a fit leaves free around the sphere by default.
inline constexpr double kDefaultFitMargin = 0.05;

/// The distance from the sphere's centre at which its outline touches
/// (1 - `margin`) of the view's half extent on the limiting axis (the vertical
/// or the horizontal, whichever is smaller in angle). Perspective: the
/// outline's half angle a has tan a = (1 - margin) · tan(half angle), so
/// d = r / sin a. Orthographic: the half extent is r / (1 - margin) and the
/// half height d · tan(viewAngle / 2). Nothing for a lens, a sphere or a margin
/// outside its range (margin in [0, 1)). An orthographic fit at a wide angle
/// (above about 93 degrees in a square view) stands inside the sphere, whose
/// part behind the camera the positive near plane then clips.
std::optional<double> FitDistance(const TSphere& sphere, const TLens& lens, double margin = kDefaultFitMargin);
/// `pose` fitted to `sphere`: the target becomes the centre, the camera keeps
/// its rotation (so its direction and its roll) and stands at FitDistance on
/// its line of sight. The lens's projection is the pose's. Nothing where
/// FitDistance gives nothing. The camera's planes then want
/// WidenDepthRange(planes, FitDistance, radius).
std::optional<TCameraPose> Fit(const TCameraPose& pose, const TSphere& sphere, double view_angle, double aspect,
                               double margin = kDefaultFitMargin);
/// `current` widened, never narrowed, so that a sphere of `radius` whose centre
/// lies `distance` ahead of the camera is drawn whole: near at most
/// distance - radius (but above 0 and not below far / kMaxDepthRatio, where
/// the sphere reaches the camera), far at least distance + radius, each with a
/// little room for the camera's single precision.
TDepthRange WidenDepthRange(const TDepthRange& current, double distance, double radius);
/// Widening beyond this ratio of far to near would leave the depth buffer no precision.
inline constexpr double kMaxDepthRatio = 1e6;

/// The orthographic view's half height at `distance` from the target with a
/// vertical view angle of `view_angle` degrees: distance · tan(view_angle / 2).
double OrthoHalfHeight(double distance, double view_angle);
/// The orthographic volume across a viewport of `aspect` (width / height); an
/// aspect that is not positive and finite counts as 1.
TOrthoVolume OrthoVolume(double distance, double view_angle, double aspect);

/// The depth to hand to Pan (OGLNavigationMath.h) so that the grabbed point
/// follows the cursor: in perspective the point's own eye depth, in
/// orthographic the target's distance, whose half height sets the scale at
/// every depth.
double PanDepth(TProjection projection, double point_depth, double target_distance);

/// The factor by which `notches` wheel notches (positive: in) multiply the distance.
double NotchFactor(double notches);
/// The factor by which a pinch of `value` (Qt's magnification delta) multiplies
/// the distance: 1 / (1 + value); 1 for a value of -1 or below, or not finite.
double PinchFactor(double value);
/// The factor by which two fingers moving from `before` apart to `after` apart
/// multiply the distance: before / after; 1 where either is not positive.
double SpreadFactor(double before, double after);

/// Multiplies the camera's distance to the target by `factor`, scaling about
/// `toward` (the point under the cursor) or, with none, about the target: camera
/// and target move on their lines to that point, so it stays where it is on the
/// screen in either projection, and factors f then 1 / f give the pose back up
/// to rounding. The distance stays within [min_distance, 1e30]: a zoom in never
/// pushes out a camera already nearer than min_distance, and a zoom out from
/// there goes out as asked. The scaling keeps applying when the distance is
/// clamped, so the point stays in place then too. A camera on its target
/// or a factor that is not positive and finite moves nothing.
TCameraPose ZoomBy(const TCameraPose& pose, double factor, const std::optional<TPoint3D>& toward, double min_distance);
/// `point` becomes the target and the camera moves by the same offset, so its
/// rotation and its distance to the target are kept and the point comes to the
/// centre of the view.
TCameraPose Recentre(const TCameraPose& pose, const TPoint3D& point);
/// The camera rotation (degrees about X, Y, Z) of a standard view.
TPoint3D StandardViewRotation(TStandardView view);
/// `pose` turned to a standard view about its target, at its distance to it;
/// nothing when the camera stands on its target (no distance to keep).
std::optional<TCameraPose> StandardView(const TCameraPose& pose, TStandardView view);
/// A touchpad's rotation of `degrees` turns about the world's vertical as a
/// horizontal drag of degrees / kDegreesPerPixel pixels (positive: to the right).
TOrbit RotateGesture(const TOrbit& orbit, double degrees);

}  // namespace navigation
