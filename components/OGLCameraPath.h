/// @file
/// A camera path: keyframes of the camera's pose, each at a time in seconds,
/// and the pose between them, written into a camera.
///
/// At a keyframe's time the path gives that keyframe's pose exactly. Between
/// keyframes positions, targets and the camera's three angles each follow a
/// cubic curve through the keyframes whose velocity is continuous (tangents
/// that are the mean of the rates per second on either side, so uneven spacing
/// is no kink). A turn about one axis passes the orientations a spherical
/// interpolation passes, the short way round; and as the angles are
/// interpolated each on its own, keyframes without roll give poses without
/// roll, also where the view looks straight up or down (the top and bottom
/// views), where a curve of the view direction alone would lose the yaw and
/// spin the picture. The path starts and ends at rest: before the first
/// keyframe and after the last it holds their poses. The projection switches
/// at a keyframe's time.
///
/// Rotations are the camera's angles in degrees (OGLNavigationMath.h). From
/// the middle of an interval on, the angles are counted in the whole turns of
/// the keyframe ahead (yaw from 170 to -170 passes 180, then -180).
#pragma once

#include <cstdint>
#include <memory>

#include "components/OGLCam.h"
#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"
#include "platform/model/Export.h"

/// How a keyframe's camera projects the scene.
enum class TCameraProjection : std::uint8_t {
  Perspective,   ///< the camera's field of view
  Orthographic,  ///< parallel, the size of what lies on the target's plane kept
};

/// The camera's pose at one time of a path.
struct OGL_EXPORT TCameraKeyFrame {
  double time = 0.0;  ///< seconds, finite
  /// The camera's position and rotation (degrees about X, Y, Z).
  TEyePose pose;
  /// The point the camera turns about (the navigation's target).
  TPoint3D target;
  /// The projection from this keyframe's time on.
  TCameraProjection projection = TCameraProjection::Perspective;
  friend bool operator==(const TCameraKeyFrame&, const TCameraKeyFrame&) = default;
};

class TOGLCameraPathPrivate;

/// Keyframes of a camera's pose, and the pose at a path time written into the camera.
///
/// Its keyframes are stored in descriptions as registered values, the time and
/// every coordinate as an extended float, so that reading gives back the same
/// floats: `KeyFrames` (the count), then for keyframe i `Key<i>Time` followed by
/// `Key<i>PositionX` ... `Key<i>TargetZ` and `Key<i>Projection` (1 for
/// orthographic, left out for perspective). Each keyframe's values follow its
/// time, keyframes in order of increasing time.
class OGL_EXPORT TOGLCameraPath : public TOGLComponent {
  DECLARE_CLASS_INFO(TOGLCameraPath)

 public:
  /// The most keyframes a path holds.
  static constexpr int kMaxKeyFrames = 65536;

  /// Makes a path with no keyframes and no camera, owned by `owner`.
  explicit TOGLCameraPath(TComponent* owner);
  ~TOGLCameraPath() override;

  /// The camera SetPathTime writes into, and AddKeyFrame reads; may be empty.
  TOGLCamera* Camera() const;
  void SetCamera(TOGLCamera* value);  ///< also clears it when the camera is destroyed

  /// Adds a keyframe of the camera's current position and rotation at `time`
  /// (replacing one at the same time). Returns its index, or -1 when there is
  /// no camera, the time is not finite or the path is full.
  int AddKeyFrame(double time, const TPoint3D& target, TCameraProjection projection = TCameraProjection::Perspective);
  /// Adds `key` in order of time (replacing one at the same time); its index,
  /// or -1 when its time or a coordinate is not finite or the path is full.
  int InsertKeyFrame(const TCameraKeyFrame& key);
  /// Removes keyframe `index`; false when there is none.
  bool RemoveKeyFrame(int index);
  /// Removes every keyframe.
  void ClearKeyFrames();
  /// How many keyframes the path has.
  int KeyFrameCount() const;
  /// Keyframe `index`, in order of time; `index` must be below KeyFrameCount().
  const TCameraKeyFrame& KeyFrame(int index) const;

  /// The time of the first keyframe (0 without keyframes).
  double StartTime() const;
  /// From the first keyframe's time to the last's (0 with fewer than two).
  double Duration() const;
  /// The pose, target and projection at `time`; a default keyframe at `time`
  /// when the path has no keyframes.
  TCameraKeyFrame PoseAt(double time) const;

  /// The time last set with SetPathTime (0 at first).
  double PathTime() const;
  /// Sets the path time and writes the pose at `time` into the camera, when
  /// there are a camera and a keyframe: the camera's listener hears of it.
  void SetPathTime(double time);
  /// The target at the path time, for the navigation to turn about.
  TPoint3D PathTarget() const;
  /// The projection at the path time.
  TCameraProjection PathProjection() const;

  void RegisterStoredValues(TFiler& filer) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TOGLCameraPathPrivate> d_;
};
