// The camera: the perspective projection (field of view, near and far
// distance) and the eye transform (position and rotation) that the view
// applies to every frame.
//
// A change of any camera value, also one made inside Position or Rotation,
// reaches the camera's listener with the camera as sender.
#pragma once

#include <memory>

#include "components/OGLClass.h"
#include "platform/model/Export.h"

class OGL_EXPORT TOGLCamera : public TOGLComponent {
  DECLARE_CLASS_INFO(TOGLCamera)

 public:
  explicit TOGLCamera(TComponent* owner);
  ~TOGLCamera() override;

  // Owned, never replaced: writing copies a vector's values into the camera's.
  TOGLPosition* Position() const { return position_.get(); }
  void SetPosition(const TPersistent* source);
  TOGLRotation* Rotation() const { return rotation_.get(); }
  void SetRotation(const TPersistent* source);

  float ViewNear() const { return view_near_; }
  void SetViewNear(float value);  // accepted only when greater than 0
  float ViewFar() const { return view_far_; }
  void SetViewFar(float value);  // any value, also below ViewNear
  float ViewAngle() const { return view_angle_; }
  void SetViewAngle(float value);  // degrees, accepted only from 0 to 180

  // The hook the camera installs on its own Position and Rotation.
  void VectorChanged(TObject* sender);

  void RegisterStoredValues(TFiler& filer) override;
  void CopySettings(const TPersistent* source) override;

 private:
  std::unique_ptr<TOGLPosition> position_;
  std::unique_ptr<TOGLRotation> rotation_;
  float view_near_ = 0.1f;
  float view_far_ = 10.0f;
  float view_angle_ = 45.0f;
};
