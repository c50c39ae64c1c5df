/// @file
/// Gliding from one camera pose to another: an ease that starts and stops
/// softly, and poses in between that keep looking where the ends look.
///
/// Between the ends, the target moves on a straight line (at one distance in
/// step with the ease, across scales in step with the distance, so that it
/// crosses the view at a pace in the view's own size); the camera's
/// orientation turns by the shortest rotation (quaternion slerp); the camera's
/// offset from the target, taken in the camera's own axes, turns by slerp of
/// its direction and changes its length geometrically, so a camera aimed at
/// its target at both ends stays aimed at it and a distance ten times longer
/// grows by the same factor each frame. When neither end has roll (and neither
/// is upside down) the poses in between have none either. The projection is
/// the final one from the first frame on.
///
/// Private to the library: the navigation and the widget drive it per frame.
#pragma once

#include "components/navigation/OGLCameraMoves.h"

namespace navigation {

/// The ease of a transition at `t` in [0, 1] (clamped): 3t² - 2t³, from 0 to 1,
/// increasing, with no speed at either end.
double Ease(double t);

/// The pose a fraction `s` of the way from `from` to `to`: `from` itself at
/// s <= 0, `to` itself at s >= 1.
TCameraPose Interpolate(const TCameraPose& from, const TCameraPose& to, double s);

/// A glide from one pose to another over a duration, asked for its pose by the
/// time elapsed since it began (so the display paces it).
class TCameraTransition {
 public:
  /// From `from` to `to` in `duration_ms` milliseconds; 0 or less is instant.
  TCameraTransition(const TCameraPose& from, const TCameraPose& to, double duration_ms);

  /// The pose `elapsed_ms` after the start: exactly `to` from the duration on.
  TCameraPose At(double elapsed_ms) const;
  /// Whether the glide has reached its end `elapsed_ms` after the start.
  bool Done(double elapsed_ms) const { return !(elapsed_ms < duration_ms_); }
  /// The pose the glide starts from.
  const TCameraPose& From() const { return from_; }
  /// The pose the glide ends on.
  const TCameraPose& To() const { return to_; }

 private:
  TCameraPose from_;
  TCameraPose to_;
  double duration_ms_;
};

}  // namespace navigation
