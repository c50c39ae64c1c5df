#include "components/OGLNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "components/navigation/OGLNavigationPrivate.h"
#include "components/view/OGLViewPrivate.h"

DEFINE_CLASS_INFO(TOGLNavigation, TComponent,
                  TProperties{
                      published::Component<&TOGLNavigation::View, &TOGLNavigation::SetView>("View"),
                      published::Object<&TOGLNavigation::Target, &TOGLNavigation::SetTarget>("Target"),
                      published::Bool<&TOGLNavigation::Enabled, &TOGLNavigation::SetEnabled>("Enabled").Default(true),
                      // Stored only away from the origin: earlier descriptions stay as they were.
                      published::Object<&TOGLNavigation::SceneCenter, &TOGLNavigation::SetSceneCenter>("SceneCenter")
                          .Stored([](const TObject& o) {
                            const TOGLPosition& c = *static_cast<const TOGLNavigation&>(o).SceneCenter();
                            return c.X() != 0.0f || c.Y() != 0.0f || c.Z() != 0.0f;
                          }),
                      published::Float<&TOGLNavigation::SceneRadius, &TOGLNavigation::SetSceneRadius>("SceneRadius")
                          .Stored([](const TObject& o) {
                            return static_cast<const TOGLNavigation&>(o).SceneRadius() != 1.0f;
                          }),
                      published::Float<&TOGLNavigation::FitMargin, &TOGLNavigation::SetFitMargin>("FitMargin")
                          .Stored([](const TObject& o) {
                            return static_cast<const TOGLNavigation&>(o).FitMargin() !=
                                   static_cast<float>(navigation::kDefaultFitMargin);
                          }),
                      published::Bool<&TOGLNavigation::ZoomToCursor, &TOGLNavigation::SetZoomToCursor>("ZoomToCursor")
                          .Default(false),
                      published::Integer<&TOGLNavigation::TransitionDuration,
                                         &TOGLNavigation::SetTransitionDuration>("TransitionDuration")
                          .Default(0),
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

bool FitsSingle(const TPoint3D& p) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return std::abs(p.x) <= kMax && std::abs(p.y) <= kMax && std::abs(p.z) <= kMax;
}

}  // namespace

// --- The public face: each call goes to the inside.

TOGLNavigation::TOGLNavigation(TComponent* owner)
    : TComponent(owner), d_(std::make_unique<TOGLNavigationPrivate>(*this)) {}

TOGLNavigation::~TOGLNavigation() {
  BeginDestruction();
  d_->on_history_change_ = nullptr;
  d_->EndGlide();
  d_->Detach();
}

TOGLView* TOGLNavigation::View() const { return d_->view_; }
void TOGLNavigation::SetView(TOGLView* view) { d_->Attach(view, true); }
void TOGLNavigation::Drive(TOGLView* view) { d_->Attach(view, false); }
TOGLPosition* TOGLNavigation::Target() const { return d_->target_.get(); }
void TOGLNavigation::SetTarget(const TPersistent* value) { d_->target_->CopySettings(value); }
bool TOGLNavigation::Enabled() const { return d_->enabled_; }
bool TOGLNavigation::Dragging() const { return d_->drag_ != TOGLNavigationPrivate::TDrag::None; }
void TOGLNavigation::CancelDrag() {
  if (d_->drag_ == TOGLNavigationPrivate::TDrag::None) return;
  d_->drag_ = TOGLNavigationPrivate::TDrag::None;
  // The whole drag is one step of the history.
  if (const std::optional<navigation::TCameraPose> pose = d_->Pose()) d_->steps_.EndDrag(*pose);
  d_->HistoryChanged();
}

void TOGLNavigation::SetEnabled(bool value) {
  if (value == d_->enabled_) return;
  d_->enabled_ = value;
  d_->begun_ = false;
  d_->drag_ = TOGLNavigationPrivate::TDrag::None;
  if (!IsLoading()) d_->Begin();
}

void TOGLNavigation::Loaded() {
  TComponent::Loaded();
  d_->Begin();
}

void TOGLNavigation::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::Remove) d_->Removed(component);
}

// --- The inside

TOGLNavigationPrivate::TOGLNavigationPrivate(TOGLNavigation& q)
    : q_(q), target_(std::make_unique<TOGLPosition>()), scene_center_(std::make_unique<TOGLPosition>()) {
  target_->OnSettingsChange = TNotifyEvent::Bind<&TOGLNavigationPrivate::TargetChanged>(this);
}

TOGLCamera* TOGLNavigationPrivate::Camera() const { return view_ ? view_->Camera() : nullptr; }

void TOGLNavigationPrivate::SetViewNavigation(TOGLNavigation* navigation) { view_->d_->navigation = navigation; }

void TOGLNavigationPrivate::Attach(TOGLView* view, bool listen) {
  if (view != view_) Detach();
  if (view && !view_) {
    view_ = view;
    view_->FreeNotification(&q_);
  }
  listening_ = view_ && listen;
  if (view_) SetViewNavigation(listening_ ? &q_ : (view_->Navigation() == &q_ ? nullptr : view_->Navigation()));
  ForgetBegun();
  if (!q_.IsLoading()) Begin();
}

void TOGLNavigationPrivate::Detach() {
  EndGlide();
  ForgetBegun();
  if (!view_) return;
  if (view_->Navigation() == &q_) SetViewNavigation(nullptr);
  q_.RemoveFreeNotification(view_);
  view_ = nullptr;
  listening_ = false;
  drag_ = TDrag::None;
}

void TOGLNavigationPrivate::Removed(const TComponent* component) {
  if (component == begun_camera_) ForgetBegun();
  if (component == view_) {
    // The view is going: it no longer needs to be told anything.
    glide_.reset();
    view_ = nullptr;
    listening_ = false;
    ForgetBegun();
    drag_ = TDrag::None;
  }
}

void TOGLNavigationPrivate::ForgetBegun() {
  begun_ = false;
  // Another camera (or none): the steps were the old one's.
  steps_.Interrupt();
  history_.Clear();
  HistoryChanged();
  // The view may hold the camera too: only this navigation's link goes.
  if (begun_camera_) q_.RemoveFreeNotification(begun_camera_);
  begun_camera_ = nullptr;
}

void TOGLNavigationPrivate::TargetChanged(TObject* /*sender*/) {
  TOGLCamera* camera = Camera();
  // A new target: aim at it from where the camera stands.
  if (!writing_target_ && begun_ && camera) {
    const TEyePose eye{Read(*camera->Position()), Read(*camera->Rotation())};
    if (const std::optional<TOrbit> aimed = navigation::OrbitOf(eye, Read(*target_)))
      WritePose({eye.position, navigation::PoseOf(*aimed).rotation});
  }
  q_.OnTargetChange(&q_);
}

void TOGLNavigationPrivate::Begin(bool while_disabled) {
  TOGLCamera* camera = Camera();
  if ((!enabled_ && !while_disabled) || !camera || q_.IsDestroying()) return;
  const TEyePose eye{Read(*camera->Position()), Read(*camera->Rotation())};
  const TPoint3D target = Read(*target_);
  // Aiming turns the camera where it stands: its position is never rewritten.
  if (const std::optional<TOrbit> aimed = navigation::OrbitOf(eye, target))
    WritePose({eye.position, navigation::PoseOf(*aimed).rotation});
  ForgetBegun();
  begun_ = true;
  begun_camera_ = camera;
  q_.FreeNotification(camera);
  home_eye_ = {Read(*camera->Position()), Read(*camera->Rotation())};
  home_target_ = target;
  SyncOrthoDistance(home_eye_.position, target);
}

// Navigation begins again on a camera the view was given since. The camera it
// began on is alive or forgotten (its free notification), so comparing with
// it compares two cameras that exist.
bool TOGLNavigationPrivate::EnsureBegun(bool for_input) {
  if ((for_input && !enabled_) || !Camera()) return false;
  if (!begun_ || begun_camera_ != Camera()) Begin(!for_input);
  return begun_;
}

std::optional<TOrbit> TOGLNavigationPrivate::CurrentOrbit() const {
  const TOGLCamera* camera = Camera();
  if (!camera) return std::nullopt;
  return navigation::OrbitOf({Read(*camera->Position()), Read(*camera->Rotation())}, Read(*target_));
}

void TOGLNavigationPrivate::WritePose(const TEyePose& eye) {
  TOGLCamera* camera = Camera();
  if (!camera) return;
  // Before the position, so that an orthographic frame drawn on its change has the new scale.
  SyncOrthoDistance(eye.position, Read(*target_));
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

void TOGLNavigationPrivate::WriteTarget(const TPoint3D& target) {
  if (Holds(*target_, target)) return;
  writing_target_ = true;
  TOGLVector value;
  Write(value, target);
  target_->CopySettings(&value);
  writing_target_ = false;
}

bool TOGLNavigationPrivate::Apply(const TOrbit& orbit) {
  // Near the end of single precision a move overflows (a target at FLT_MAX
  // puts the camera at twice that): such a move is not made at all.
  const TEyePose eye = navigation::PoseOf(orbit);
  if (!FitsSingle(orbit.target) || !FitsSingle(eye.position) || !FitsSingle(eye.rotation)) return false;
  WriteTarget(orbit.target);
  WritePose(eye);
  return true;
}

// Far enough from the target that single-precision positions keep it apart.
double TOGLNavigationPrivate::MinDistance() const {
  const TPoint3D t = Read(*target_);
  const double scale = std::max({1e-30, std::hypot(t.x, t.y, t.z),
                                 std::hypot(home_eye_.position.x - home_target_.x,
                                            home_eye_.position.y - home_target_.y,
                                            home_eye_.position.z - home_target_.z)});
  return 1e-5 * scale;
}

// --- Input

bool TOGLNavigation::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  using TDrag = TOGLNavigationPrivate::TDrag;
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun()) return false;
  const bool pan = button == TMouseButton::mbMiddle || (button == TMouseButton::mbLeft && (shift & ssShift));
  // A press ends a glide where it stands, also one the navigation does not take.
  StopMoving();
  if (!pan && button != TMouseButton::mbLeft) return false;
  const std::optional<TOrbit> orbit = d.CurrentOrbit();
  if (!orbit) return false;
  d.drag_ = pan ? TDrag::Pan : TDrag::Turn;
  d.last_x_ = x;
  d.last_y_ = y;
  d.pan_depth_ = orbit->distance;
  if (pan && d.view_) {
    // The point under the cursor stays there: the pan moves at its depth.
    if (const std::optional<TPoint3D> p = d.view_->WorldPointAt(x, y)) {
      const double depth = navigation::EyeDepth(*orbit, *p);
      if (depth > 0.0) d.pan_depth_ = depth;
    }
    // Orthographic: the target's distance sets the scale at every depth.
    if (d.Camera()->Projection() == prOrthographic) d.pan_depth_ = orbit->distance;
  }
  if (const std::optional<navigation::TCameraPose> pose = d.Pose()) d.steps_.BeginDrag(*pose);
  return true;
}

bool TOGLNavigation::MouseMove(TShiftState shift, int x, int y) {
  using TDrag = TOGLNavigationPrivate::TDrag;
  TOGLNavigationPrivate& d = *d_;
  if (d.drag_ == TDrag::None) return false;
  // A release that never came (another window took the mouse) ends the drag.
  const TShiftState held = d.drag_ == TDrag::Turn ? ssLeft : (ssLeft | ssMiddle);
  if (!(shift & held) || !d.EnsureBegun()) {
    CancelDrag();
    return false;
  }
  const int dx = x - d.last_x_;
  const int dy = y - d.last_y_;
  d.last_x_ = x;
  d.last_y_ = y;
  if (dx == 0 && dy == 0) return true;
  const std::optional<TOrbit> orbit = d.CurrentOrbit();
  if (!orbit) return true;
  if (d.drag_ == TDrag::Turn) {
    d.Apply(navigation::Turn(*orbit, dx, dy));
  } else {
    const TOGLCamera* camera = d.Camera();
    d.Apply(navigation::Pan(*orbit, dx, dy, d.view_->ClientHeight(), camera->ViewAngle(), d.pan_depth_));
  }
  return true;
}

bool TOGLNavigation::MouseUp(TMouseButton /*button*/, TShiftState shift, int /*x*/, int /*y*/) {
  if (!Dragging()) return false;
  // The drag ends with the last of its buttons.
  if (!(shift & (ssLeft | ssMiddle))) CancelDrag();
  return true;
}

bool TOGLNavigation::MouseWheel(TShiftState /*shift*/, int angle, int pixel) {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun() || (angle == 0 && pixel == 0)) return false;
  StopMoving();
  const std::optional<navigation::TCameraPose> before = d.Pose();
  if (const std::optional<TOrbit> orbit = d.CurrentOrbit())
    d.Apply(navigation::Zoom(*orbit, navigation::WheelNotches(angle, pixel), d.MinDistance()));
  if (before) d.BurstFrom(*before);
  return true;
}

bool TOGLNavigation::KeyDown(TKey key, TShiftState /*shift*/) {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun()) return false;
  if (key == vkHome) {
    Home();
    return true;
  }
  const std::optional<TOrbit> orbit = d.CurrentOrbit();
  const std::optional<navigation::TCameraPose> before = d.Pose();
  if (!orbit || !before) return false;
  using navigation::kKeyStepDegrees;
  std::optional<TOrbit> moved;
  switch (key) {
    case vkLeft: moved = navigation::TurnByDegrees(*orbit, -kKeyStepDegrees, 0); break;
    case vkRight: moved = navigation::TurnByDegrees(*orbit, kKeyStepDegrees, 0); break;
    case vkUp: moved = navigation::TurnByDegrees(*orbit, 0, -kKeyStepDegrees); break;
    case vkDown: moved = navigation::TurnByDegrees(*orbit, 0, kKeyStepDegrees); break;
    case vkPlus:
    case vkEqual: moved = navigation::Zoom(*orbit, 1, d.MinDistance()); break;
    case vkMinus: moved = navigation::Zoom(*orbit, -1, d.MinDistance()); break;
    default: return false;
  }
  StopMoving();
  d.Apply(*moved);
  if (const std::optional<navigation::TCameraPose> after = d.Pose()) d.steps_.Single(*before, *after);
  d.HistoryChanged();
  return true;
}

void TOGLNavigation::Home() {
  TOGLNavigationPrivate& d = *d_;
  if (!d.begun_ || !d.Camera()) return;
  CancelDrag();
  StopMoving();
  const std::optional<navigation::TCameraPose> before = d.Pose();
  d.WriteTarget(d.home_target_);
  d.WritePose(d.home_eye_);
  if (const std::optional<navigation::TCameraPose> after = d.Pose(); before && after) d.steps_.Single(*before, *after);
  d.HistoryChanged();
}
