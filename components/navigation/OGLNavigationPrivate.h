// The inside of TOGLNavigation (internal): its state and the steps of its
// moves. New state goes here, so that the public class keeps its layout.
#pragma once

#include <memory>
#include <utility>
#include <optional>

#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"
#include "components/navigation/OGLCameraMoves.h"
#include "components/navigation/OGLCameraTransition.h"
#include "components/navigation/OGLViewHistory.h"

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
  /// Aims the camera and takes the home values when navigation can begin
  /// (while disabled too, for a program's own move).
  void Begin(bool while_disabled = false);
  // Input (for_input) only while enabled; a program's own moves (a fit, a
  // standard view, a recentre, undo) whenever there is a camera. A projection
  // set while disabled goes to the camera alone, with no aim and no history.
  bool EnsureBegun(bool for_input = true);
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

  // --- Camera moves (OGLNavigationMoves.cpp)
  /// Camera, target and projection as they stand.
  std::optional<navigation::TCameraPose> Pose() const;
  /// Writes a whole pose; refused (false) when a value would not be finite in
  /// single precision.
  bool WriteCameraPose(const navigation::TCameraPose& pose);
  /// A move of its own to `to`: one history step, a glide when `glide` and a
  /// duration ask for one and the view can draw it.
  bool MoveTo(const navigation::TCameraPose& to, bool glide);
  /// A burst's update (wheel, pinch, gesture) from `before` to what it wrote.
  void BurstFrom(const navigation::TCameraPose& before);
  /// The view's frame is about to be drawn: the glide's pose for it.
  void Step();
  void StartGlide(const navigation::TCameraPose& from, const navigation::TCameraPose& to);
  void EndGlide();
  /// The camera's orthographic scale follows its distance to the target.
  void SyncOrthoDistance(const TPoint3D& position, const TPoint3D& target);
  /// Zooms by `factor` toward the drawn point under (x, y) when asked and there is one.
  bool ZoomAt(double factor, std::optional<std::pair<int, int>> at);
  void HistoryChanged();
  double NowMs() const;

  std::unique_ptr<TOGLPosition> scene_center_;
  float scene_radius_ = 1.0f;
  float fit_margin_ = static_cast<float>(navigation::kDefaultFitMargin);
  bool zoom_to_cursor_ = false;
  int transition_ms_ = 0;
  navigation::TViewHistory history_;
  navigation::TMoveSteps steps_{history_};
  bool could_undo_ = false;
  bool could_redo_ = false;
  TNotifyEvent on_history_change_;
  std::optional<navigation::TCameraTransition> glide_;
  double glide_start_ms_ = 0.0;

 private:
  void ForgetBegun();
  /// The view's input goes to this navigation, or to none.
  void SetViewNavigation(TOGLNavigation* navigation);
};
