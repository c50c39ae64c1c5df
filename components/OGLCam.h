/// @file
/// The camera: the perspective projection (field of view, near and far
/// distance) and the eye transform (position and rotation) that the view
/// applies to every frame.
///
/// A change of any camera value, also one made inside Position or Rotation,
/// reaches the camera's listener with the camera as sender.
#pragma once

#include <cstdint>
#include <memory>

#include "components/OGLClass.h"
#include "platform/model/Export.h"

class TOGLCameraPrivate;

/// How the camera maps eye space to the picture.
enum TOGLProjection : std::uint8_t {
  prPerspective,  ///< the field of view's frustum (the default)
  prOrthographic  ///< parallel: the half height is OrthoDistance · tan(ViewAngle / 2)
};
PUBLISH_ENUM(TOGLProjection, "prPerspective", "prOrthographic")

/// The camera a view draws through: perspective projection and eye position and rotation.
class OGL_EXPORT TOGLCamera : public TOGLComponent {
  DECLARE_CLASS_INFO(TOGLCamera)

 public:
  /// Makes a camera at the origin, 45 degrees wide, from 0.1 to 10, owned by `owner`.
  explicit TOGLCamera(TComponent* owner);
  ~TOGLCamera() override;

  ///@{
  /// Owned, never replaced: writing copies a vector's values into the camera's.
  TOGLPosition* Position() const { return position_.get(); }
  void SetPosition(const TPersistent* source);
  TOGLRotation* Rotation() const { return rotation_.get(); }
  void SetRotation(const TPersistent* source);
  ///@}

  /// The near clipping distance.
  float ViewNear() const { return view_near_; }
  void SetViewNear(float value);  ///< accepted only when greater than 0
  /// The far clipping distance: what lies beyond is not drawn.
  float ViewFar() const { return view_far_; }
  void SetViewFar(float value);  ///< any value, also below ViewNear
  /// The vertical field of view in degrees.
  float ViewAngle() const { return view_angle_; }
  void SetViewAngle(float value);  ///< degrees, accepted only from 0 to 180

  /// The projection the view draws with; stored only when orthographic, so a
  /// perspective camera's description is what it always was.
  TOGLProjection Projection() const;
  void SetProjection(TOGLProjection value);  ///< any of the two
  /// The distance whose plane keeps its size in orthographic: the view's half
  /// height there is OrthoDistance · tan(ViewAngle / 2). A navigation sets it to
  /// the camera's distance to its target with every move; until one is set (0)
  /// it is the camera's distance to the origin. Not stored: it follows the camera.
  float OrthoDistance() const;
  void SetOrthoDistance(float value);  ///< above 0 and finite, or 0 to follow the origin

  /// The hook the camera installs on its own Position and Rotation.
  void VectorChanged(TObject* sender);

  void RegisterStoredValues(TFiler& filer) override;
  void CopySettings(const TPersistent* source) override;

 private:
  std::unique_ptr<TOGLPosition> position_;
  std::unique_ptr<TOGLRotation> rotation_;
  float view_near_ = 0.1f;
  float view_far_ = 10.0f;
  float view_angle_ = 45.0f;
  /// Room to grow without changing the camera's layout.
  std::unique_ptr<TOGLCameraPrivate> d_;
};
