/*
 * Holds a camera's position, rotation, view range, angle and projection, and reports each accepted
 * change through Changed. The two vectors are objects owned by the camera whose change hooks lead
 * to VectorChanged, so editing a vector directly is reported like a call to a setter. The scalar
 * setters ignore a value that is out of range or already held, without an error or a notification.
 */
#include "components/OGLCam.h"

#include <cmath>

#include "components/settings/OGLCamPrivate.h"
#include "platform/model/Single.h"

DEFINE_CLASS_INFO(TOGLCamera, TOGLComponent,
                  TProperties{
                      published::Object<&TOGLCamera::Position, &TOGLCamera::SetPosition>("Position"),
                      published::Object<&TOGLCamera::Rotation, &TOGLCamera::SetRotation>("Rotation"),
                      published::Float<&TOGLCamera::ViewNear, &TOGLCamera::SetViewNear>("ViewNear"),
                      published::Float<&TOGLCamera::ViewFar, &TOGLCamera::SetViewFar>("ViewFar"),
                      published::Float<&TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle>("ViewAngle"),
                      published::Enum<&TOGLCamera::Projection, &TOGLCamera::SetProjection>("Projection")
                          .Default(prPerspective),
                  })

TOGLCamera::TOGLCamera(TComponent* owner)
    : TOGLComponent(owner), position_(std::make_unique<TOGLPosition>()), d_(std::make_unique<TOGLCameraPrivate>()) {
  // Set before the hook is installed, so construction notifies nobody.
  position_->PutX(0.0f);
  position_->PutY(0.2f);
  position_->PutZ(2.0f);
  position_->OnSettingsChange = TNotifyEvent::Bind<&TOGLCamera::VectorChanged>(this);
  rotation_ = std::make_unique<TOGLRotation>();
  rotation_->OnSettingsChange = TNotifyEvent::Bind<&TOGLCamera::VectorChanged>(this);
}

// The vectors are released only after BeginDestruction has told the partners, who may still read
// them.
TOGLCamera::~TOGLCamera() {
  // Partners told of the removal still see the whole camera.
  BeginDestruction();
  position_.reset();
  rotation_.reset();
}

void TOGLCamera::SetPosition(const TPersistent* source) {
  // The vector's own notification reaches the listener through VectorChanged.
  if (position_) position_->CopySettings(source);
}

// Copies into the camera's own vector instead of taking the source, so the hooked object stays the
// same one.
void TOGLCamera::SetRotation(const TPersistent* source) {
  if (rotation_) rotation_->CopySettings(source);
}

void TOGLCamera::SetViewNear(float value) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (SameSetting(view_near_, value) || !(value > 0.0f)) return;
  view_near_ = value;
  Changed();
}

void TOGLCamera::SetViewFar(float value) {
  if (StoreSetting(view_far_, value)) Changed();
}

void TOGLCamera::SetViewAngle(float value) {
  // Both ends, 0 and 180, are accepted; NaN fails the range test and is refused.
  if (SameSetting(view_angle_, value) || !(value >= 0.0f && value <= 180.0f)) return;
  view_angle_ = value;
  Changed();
}

TOGLProjection TOGLCamera::Projection() const { return d_->projection; }

void TOGLCamera::SetProjection(TOGLProjection value) {
  if (value == d_->projection || (value != prPerspective && value != prOrthographic)) return;
  d_->projection = value;
  Changed();
}

float TOGLCamera::OrthoDistance() const {
  // A stored 0 means no distance was set, and the camera's distance from the origin stands in: the
  // starting position (0, 0.2, 2) gives about 2.01.
  if (d_->ortho_distance > 0.0f) return d_->ortho_distance;
  return static_cast<float>(std::hypot(position_->X(), position_->Y(), position_->Z()));
}

void TOGLCamera::SetOrthoDistance(float value) {
  // Zero is allowed and returns to the derived distance; negative, infinite and NaN values are
  // ignored.
  if (!(value >= 0.0f) || !std::isfinite(value) || value == d_->ortho_distance) return;
  // Compares the effective distance, not the stored one: at (0, 0, 2), going from 0 to 2 stores
  // the value but notifies nobody.
  const float before = OrthoDistance();
  d_->ortho_distance = value;
  // Only an orthographic picture changes with it.
  if (d_->projection == prOrthographic && OrthoDistance() != before) Changed();
}

void TOGLCamera::VectorChanged(TObject* /*sender*/) { Changed(); }

void TOGLCamera::RegisterStoredValues(TFiler& filer) {
  TOGLComponent::RegisterStoredValues(filer);
  RegisterStoredSingle(filer, "ViewNear", view_near_);
  RegisterStoredSingle(filer, "ViewFar", view_far_);
  RegisterStoredSingle(filer, "ViewAngle", view_angle_);
}

void TOGLCamera::CopySettings(const TPersistent* source) {
  const auto* camera = dynamic_cast<const TOGLCamera*>(source);
  // A null source or one of another class leaves the camera untouched.
  if (camera == nullptr) return;
  // Each vector copy notifies through VectorChanged: the listener hears three times.
  if (position_) position_->CopySettings(camera->position_.get());
  if (rotation_) rotation_->CopySettings(camera->rotation_.get());
  // Assigned directly rather than through the setters, so the values after the vectors share the
  // single Changed at the end.
  view_near_ = camera->view_near_;
  view_far_ = camera->view_far_;
  view_angle_ = camera->view_angle_;
  d_->projection = camera->d_->projection;
  d_->ortho_distance = camera->d_->ortho_distance;
  Changed();
}
