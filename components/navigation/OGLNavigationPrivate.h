// The inside of TOGLNavigation (internal): its state and the steps of its
// moves. New state goes here, so that the public class keeps its layout.
#pragma once

#include <memory>
#include <optional>

#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"

class TObject;
class TOGLCamera;
class TOGLNavigation;
class TOGLView;

class TOGLNavigationPrivate {
 public:
  enum class TDrag { None, Turn, Pan };

  explicit TOGLNavigationPrivate(TOGLNavigation& q);

  TOGLCamera* Camera() const;
  void Attach(TOGLView* view, bool listen);
  void Detach();
  /// The view or the camera navigation began on is going.
  void Removed(const TComponent* component);
  /// Aims the camera and takes the home values when navigation can begin.
  void Begin();
  bool EnsureBegun();
  std::optional<TOrbit> CurrentOrbit() const;
  /// Writes the orbit's target and camera; refused whole (false) when a value
  /// would not be finite in the stored single precision.
  bool Apply(const TOrbit& orbit);
  void WritePose(const TEyePose& eye);
  void WriteTarget(const TPoint3D& target);
  void TargetChanged(TObject* sender);
  double MinDistance() const;

  TOGLNavigation& q_;
  TOGLView* view_ = nullptr;
  bool listening_ = false;
  std::unique_ptr<TOGLPosition> target_;
  bool enabled_ = true;

  /// Set while navigation is under way, with the camera it began on. That
  /// camera is held by a free notification, so the pointer is never one to a
  /// camera that has gone (another may since stand at its address).
  bool begun_ = false;
  TOGLCamera* begun_camera_ = nullptr;
  TEyePose home_eye_;
  TPoint3D home_target_;
  /// While the navigation writes the target itself (a pan, Home), it aims nothing.
  bool writing_target_ = false;

  TDrag drag_ = TDrag::None;
  int last_x_ = 0;
  int last_y_ = 0;
  double pan_depth_ = 0.0;

 private:
  void ForgetBegun();
  /// The view's input goes to this navigation, or to none.
  void SetViewNavigation(TOGLNavigation* navigation);
};
