#include "components/OGLNavigation.h"

#include <algorithm>
#include <cmath>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"

DEFINE_CLASS_INFO(TOGLNavigation, TComponent,
                  TProperties{
                      published::Component<&TOGLNavigation::View, &TOGLNavigation::SetView>("View"),
                      published::Object<&TOGLNavigation::Target, &TOGLNavigation::SetTarget>("Target"),
                      published::Bool<&TOGLNavigation::Enabled, &TOGLNavigation::SetEnabled>("Enabled").Default(true),
                  })

namespace {

TPoint3D Read(const TOGLVector& v) { return {v.X(), v.Y(), v.Z()}; }

void Write(TOGLVector& v, const TPoint3D& value) {
  v.PutX(static_cast<float>(value.x));
  v.PutY(static_cast<float>(value.y));
  v.PutZ(static_cast<float>(value.z));
}

// The vector as it would be stored: single precision.
bool Holds(const TOGLVector& v, const TPoint3D& value) {
  return v.X() == static_cast<float>(value.x) && v.Y() == static_cast<float>(value.y) &&
         v.Z() == static_cast<float>(value.z);
}

}  // namespace

TOGLNavigation::TOGLNavigation(TComponent* owner) : TComponent(owner), target_(std::make_unique<TOGLPosition>()) {
  target_->OnSettingsChange = TNotifyEvent::Bind<&TOGLNavigation::TargetChanged>(this);
}

TOGLNavigation::~TOGLNavigation() {
  BeginDestruction();
  Detach();
}

TOGLCamera* TOGLNavigation::Camera() const { return view_ ? view_->Camera() : nullptr; }

void TOGLNavigation::SetView(TOGLView* view) { Attach(view, true); }
void TOGLNavigation::Drive(TOGLView* view) { Attach(view, false); }

void TOGLNavigation::Attach(TOGLView* view, bool listen) {
  if (view != view_) Detach();
  if (view && !view_) {
    view_ = view;
    view_->FreeNotification(this);
  }
  listening_ = view_ && listen;
  if (view_) view_->d_->navigation = listening_ ? this : (view_->d_->navigation == this ? nullptr : view_->d_->navigation);
  begun_ = false;
  if (!IsLoading()) Begin();
}

void TOGLNavigation::Detach() {
  if (!view_) return;
  if (view_->d_->navigation == this) view_->d_->navigation = nullptr;
  RemoveFreeNotification(view_);
  view_ = nullptr;
  listening_ = false;
  begun_ = false;
  drag_ = TDrag::None;
}

void TOGLNavigation::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::Remove && component == view_) {
    // The view is going: it no longer needs to be told anything.
    view_ = nullptr;
    listening_ = false;
    begun_ = false;
    drag_ = TDrag::None;
  }
}

void TOGLNavigation::SetTarget(const TPersistent* value) { target_->CopySettings(value); }

void TOGLNavigation::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  begun_ = false;
  drag_ = TDrag::None;
  if (!IsLoading()) Begin();
}

void TOGLNavigation::Loaded() {
  TComponent::Loaded();
  Begin();
}

void TOGLNavigation::TargetChanged(TObject* /*sender*/) {
  TOGLCamera* camera = Camera();
  // A new target: aim at it from where the camera stands.
  if (!writing_target_ && begun_ && camera) {
    const TEyePose eye{Read(*camera->Position()), Read(*camera->Rotation())};
    if (const std::optional<TOrbit> aimed = navigation::OrbitOf(eye, Read(*target_)))
      WritePose({eye.position, navigation::PoseOf(*aimed).rotation});
  }
  OnTargetChange(this);
}

void TOGLNavigation::Begin() {
  TOGLCamera* camera = Camera();
  if (!enabled_ || !camera || IsDestroying()) return;
  const TEyePose eye{Read(*camera->Position()), Read(*camera->Rotation())};
  const TPoint3D target = Read(*target_);
  // Aiming turns the camera where it stands: its position is never rewritten.
  if (const std::optional<TOrbit> aimed = navigation::OrbitOf(eye, target))
    WritePose({eye.position, navigation::PoseOf(*aimed).rotation});
  begun_ = true;
  begun_camera_ = camera;
  home_eye_ = {Read(*camera->Position()), Read(*camera->Rotation())};
  home_target_ = target;
}

// Navigation begins again on a camera the view was given since.
bool TOGLNavigation::EnsureBegun() {
  if (!enabled_ || !Camera()) return false;
  if (!begun_ || begun_camera_ != Camera()) Begin();
  return begun_;
}

std::optional<TOrbit> TOGLNavigation::CurrentOrbit() const {
  const TOGLCamera* camera = Camera();
  if (!camera) return std::nullopt;
  return navigation::OrbitOf({Read(*camera->Position()), Read(*camera->Rotation())}, Read(*target_));
}

void TOGLNavigation::WritePose(const TEyePose& eye) {
  TOGLCamera* camera = Camera();
  if (!camera) return;
  // Through the camera's own accessors, one notification per vector; an equal
  // vector is not written, so a camera that stays put notifies nobody.
  if (!Holds(*camera->Position(), eye.position)) {
    TOGLVector position;
    Write(position, eye.position);
    camera->SetPosition(&position);
  }
  if (!Holds(*camera->Rotation(), eye.rotation)) {
    TOGLVector rotation;
    Write(rotation, eye.rotation);
    camera->SetRotation(&rotation);
  }
}

void TOGLNavigation::WriteTarget(const TPoint3D& target) {
  if (Holds(*target_, target)) return;
  writing_target_ = true;
  TOGLVector value;
  Write(value, target);
  target_->CopySettings(&value);
  writing_target_ = false;
}

void TOGLNavigation::Apply(const TOrbit& orbit) {
  WriteTarget(orbit.target);
  WritePose(navigation::PoseOf(orbit));
}

// Far enough from the target that single-precision positions keep it apart.
double TOGLNavigation::MinDistance() const {
  const TPoint3D t = Read(*target_);
  const double scale = std::max({1e-30, std::hypot(t.x, t.y, t.z),
                                 std::hypot(home_eye_.position.x - home_target_.x,
                                            home_eye_.position.y - home_target_.y,
                                            home_eye_.position.z - home_target_.z)});
  return 1e-5 * scale;
}

bool TOGLNavigation::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!EnsureBegun()) return false;
  const bool pan = button == TMouseButton::mbMiddle || (button == TMouseButton::mbLeft && (shift & ssShift));
  if (!pan && button != TMouseButton::mbLeft) return false;
  const std::optional<TOrbit> orbit = CurrentOrbit();
  if (!orbit) return false;
  drag_ = pan ? TDrag::Pan : TDrag::Turn;
  last_x_ = x;
  last_y_ = y;
  pan_depth_ = orbit->distance;
  if (pan && view_) {
    // The point under the cursor stays there: the pan moves at its depth.
    if (const std::optional<TPoint3D> p = view_->WorldPointAt(x, y)) {
      const double depth = navigation::EyeDepth(*orbit, *p);
      if (depth > 0.0) pan_depth_ = depth;
    }
  }
  return true;
}

bool TOGLNavigation::MouseMove(TShiftState shift, int x, int y) {
  if (drag_ == TDrag::None) return false;
  // A release that never came (another window took the mouse) ends the drag.
  const TShiftState held = drag_ == TDrag::Turn ? ssLeft : (ssLeft | ssMiddle);
  if (!(shift & held) || !EnsureBegun()) {
    CancelDrag();
    return false;
  }
  const int dx = x - last_x_;
  const int dy = y - last_y_;
  last_x_ = x;
  last_y_ = y;
  if (dx == 0 && dy == 0) return true;
  const std::optional<TOrbit> orbit = CurrentOrbit();
  if (!orbit) return true;
  if (drag_ == TDrag::Turn) {
    Apply(navigation::Turn(*orbit, dx, dy));
  } else {
    const TOGLCamera* camera = Camera();
    Apply(navigation::Pan(*orbit, dx, dy, view_->ClientHeight(), camera->ViewAngle(), pan_depth_));
  }
  return true;
}

bool TOGLNavigation::MouseUp(TMouseButton /*button*/, TShiftState shift, int /*x*/, int /*y*/) {
  if (drag_ == TDrag::None) return false;
  // The drag ends with the last of its buttons.
  if (!(shift & (ssLeft | ssMiddle))) drag_ = TDrag::None;
  return true;
}

void TOGLNavigation::CancelDrag() { drag_ = TDrag::None; }

bool TOGLNavigation::MouseWheel(TShiftState /*shift*/, int angle, int pixel) {
  if (!EnsureBegun() || (angle == 0 && pixel == 0)) return false;
  if (const std::optional<TOrbit> orbit = CurrentOrbit())
    Apply(navigation::Zoom(*orbit, navigation::WheelNotches(angle, pixel), MinDistance()));
  return true;
}

bool TOGLNavigation::KeyDown(TKey key, TShiftState /*shift*/) {
  if (!EnsureBegun()) return false;
  if (key == vkHome) {
    Home();
    return true;
  }
  const std::optional<TOrbit> orbit = CurrentOrbit();
  if (!orbit) return false;
  using navigation::kKeyStepDegrees;
  switch (key) {
    case vkLeft: Apply(navigation::TurnByDegrees(*orbit, -kKeyStepDegrees, 0)); return true;
    case vkRight: Apply(navigation::TurnByDegrees(*orbit, kKeyStepDegrees, 0)); return true;
    case vkUp: Apply(navigation::TurnByDegrees(*orbit, 0, -kKeyStepDegrees)); return true;
    case vkDown: Apply(navigation::TurnByDegrees(*orbit, 0, kKeyStepDegrees)); return true;
    case vkPlus:
    case vkEqual: Apply(navigation::Zoom(*orbit, 1, MinDistance())); return true;
    case vkMinus: Apply(navigation::Zoom(*orbit, -1, MinDistance())); return true;
    default: return false;
  }
}

void TOGLNavigation::Home() {
  if (!begun_ || !Camera()) return;
  drag_ = TDrag::None;
  WriteTarget(home_target_);
  WritePose(home_eye_);
}
