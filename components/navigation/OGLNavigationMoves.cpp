// The navigation's camera moves beyond turning, panning and zooming: fit,
// recentre, standard views, projection, undo and redo, glides, gestures. The
// formulas are in OGLCameraMoves.h; here they meet the camera and the view.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "components/OGLCam.h"
#include "components/OGLNavigation.h"
#include "components/OGLView.h"
#include "components/navigation/OGLNavigationPrivate.h"
#include "components/view/OGLViewPrivate.h"

namespace {

using navigation::TCameraPose;
using navigation::TProjection;

TPoint3D Read(const TOGLVector& v) { return {v.X(), v.Y(), v.Z()}; }

// NaN fails each of these comparisons and infinity exceeds the limit, so both are refused along
// with finite values too large for a float.
bool FitsSingle(const TPoint3D& p) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return std::abs(p.x) <= kMax && std::abs(p.y) <= kMax && std::abs(p.z) <= kMax;
}

// std::hypot does not overflow on the squares, so far-apart points still give a finite distance.
double Distance(const TPoint3D& a, const TPoint3D& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Every value other than prOrthographic counts as perspective, so the result is one of the two
// projections.
TProjection ProjectionOf(TOGLProjection p) {
  return p == prOrthographic ? TProjection::Orthographic : TProjection::Perspective;
}

TOGLProjection CameraProjection(TProjection p) { return p == TProjection::Orthographic ? prOrthographic : prPerspective; }

// SetStandardView uses the numeric value of a TOGLStandardView as the index here. The order must
// follow that enumeration, and a new view needs its entry here as well as a new upper bound in
// that method.
constexpr navigation::TStandardView kStandardViews[] = {
    navigation::TStandardView::Front, navigation::TStandardView::Back,   navigation::TStandardView::Left,
    navigation::TStandardView::Right, navigation::TStandardView::Top,    navigation::TStandardView::Bottom,
    navigation::TStandardView::Isometric};

}  // namespace

// --- The inside

double TOGLNavigationPrivate::NowMs() const {
  using namespace std::chrono;
  // The steady clock never runs backwards, so setting the system time cannot make a glide jump or
  // stall. Only differences between two readings mean anything.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Eye and projection come from the camera, the target from the navigation itself. During a glide
// this is the pose of the last step, not the glide's end.
std::optional<TCameraPose> TOGLNavigationPrivate::Pose() const {
  const TOGLCamera* camera = Camera();
  if (!camera) return std::nullopt;
  return TCameraPose{{Read(*camera->Position()), Read(*camera->Rotation())},
                     Read(*target_),
                     ProjectionOf(camera->Projection())};
}

// Keeps the orthographic scale tied to the distance between eye and target. A distance of zero,
// NaN or more than a float can hold leaves the camera's value untouched.
void TOGLNavigationPrivate::SyncOrthoDistance(const TPoint3D& position, const TPoint3D& target) {
  TOGLCamera* camera = Camera();
  const double distance = Distance(position, target);
  // A camera on its target keeps the scale it had.
  if (camera && distance > 0.0 && distance <= std::numeric_limits<float>::max())
    camera->SetOrthoDistance(static_cast<float>(distance));
}

// All or nothing: the three range checks come before the first write, so a refused pose changes
// neither target nor camera. The target goes first because WritePose reads it to work out the
// orthographic distance; in the other order the scale would come from the old target.
bool TOGLNavigationPrivate::WriteCameraPose(const TCameraPose& pose) {
  TOGLCamera* camera = Camera();
  if (!camera) return false;
  if (!FitsSingle(pose.target) || !FitsSingle(pose.eye.position) || !FitsSingle(pose.eye.rotation)) return false;
  WriteTarget(pose.target);
  camera->SetProjection(CameraProjection(pose.projection));
  WritePose(pose.eye);
  return true;
}

// Notifies only when undo or redo becomes possible or stops being so: a second step recorded while
// undo is already possible, with redo unchanged, is silent. The new state is stored before the
// call, so a handler that leads back here does not trigger the same notification again.
void TOGLNavigationPrivate::HistoryChanged() {
  if (history_.CanUndo() == could_undo_ && history_.CanRedo() == could_redo_) return;
  could_undo_ = history_.CanUndo();
  could_redo_ = history_.CanRedo();
  on_history_change_(&q_);
}

// The common path for moves that make one history step. A running glide is stopped first, so that
// `from` is the pose last shown. The step is recorded with the final pose before anything moves,
// and the glide's frames add no steps of their own. A pose outside single precision is refused
// before recording, so it leaves no step behind.
bool TOGLNavigationPrivate::MoveTo(const TCameraPose& to, bool glide) {
  q_.StopMoving();
  const std::optional<TCameraPose> from = Pose();
  if (!from) return false;
  if (!FitsSingle(to.target) || !FitsSingle(to.eye.position) || !FitsSingle(to.eye.rotation)) return false;
  steps_.Single(*from, to);
  HistoryChanged();
  // A glide needs frames: a view that cannot draw now gets the end at once.
  if (glide && transition_ms_ > 0 && view_ && view_->HasContext() && view_->CanDrawNow() && !(*from == to)) {
    StartGlide(*from, to);
  } else {
    WriteCameraPose(to);
  }
  return true;
}

// Call this after the camera has moved: `before` is the pose the caller saved, and the pose after
// is read here.
void TOGLNavigationPrivate::BurstFrom(const TCameraPose& before) {
  if (const std::optional<TCameraPose> after = Pose()) steps_.Burst(before, *after, NowMs());
  HistoryChanged();
}

// Callers have checked that view_ is set and that the duration is above zero. The hook captures
// this object, so it has to be cleared by EndGlide before the navigation lets go of the view.
void TOGLNavigationPrivate::StartGlide(const TCameraPose& from, const TCameraPose& to) {
  glide_.emplace(from, to, static_cast<double>(transition_ms_));
  glide_start_ms_ = NowMs();
  view_->d_->before_frame = [this] { Step(); };
  view_->d_->SetMoving(true);
}

// Runs from the view's before_frame hook. Progress follows the time elapsed, not the number of
// frames: frames at 100 ms and 180 ms show the poses for those times, however many frames were
// drawn between them.
void TOGLNavigationPrivate::Step() {
  if (!glide_) return;
  const double elapsed = NowMs() - glide_start_ms_;
  // The last frame is exactly the end: the glide's own pose there is `to`.
  WriteCameraPose(glide_->At(elapsed));
  if (glide_->Done(elapsed)) EndGlide();
}

// Has to run while view_ is still set, as Detach does, or the view would keep a hook into this
// object. The camera is not moved.
void TOGLNavigationPrivate::EndGlide() {
  glide_.reset();
  if (!view_) return;
  view_->d_->before_frame = nullptr;
  view_->d_->SetMoving(false);
}

// Shared by the wheel, pinch and spread, whose callers have already stopped any glide. `toward`
// stays empty when ZoomToCursor is off, when no position is given or when there is no point under
// the cursor. A pose too large to write leaves the camera alone, yet the input still counts as
// handled.
bool TOGLNavigationPrivate::ZoomAt(double factor, std::optional<std::pair<int, int>> at) {
  const std::optional<TCameraPose> before = Pose();
  if (!before) return false;
  std::optional<TPoint3D> toward;
  if (zoom_to_cursor_ && at && view_) toward = view_->WorldPointAt(at->first, at->second);
  // On the background, toward the target.
  WriteCameraPose(navigation::ZoomBy(*before, factor, toward, MinDistance()));
  BurstFrom(*before);
  return true;
}

// --- The public face

TOGLPosition* TOGLNavigation::SceneCenter() const { return d_->scene_center_.get(); }
// Only the settings are taken over; the owned object stays the same, so a pointer from
// SceneCenter() remains valid.
void TOGLNavigation::SetSceneCenter(const TPersistent* value) { d_->scene_center_->CopySettings(value); }
float TOGLNavigation::SceneRadius() const { return d_->scene_radius_; }

// Zero, negative, infinite and NaN values are ignored and the previous radius stays.
void TOGLNavigation::SetSceneRadius(float value) {
  if (value > 0.0f && std::isfinite(value)) d_->scene_radius_ = value;
}

float TOGLNavigation::FitMargin() const { return d_->fit_margin_; }

// Accepts 0 up to but not including 1; anything else, NaN included, keeps the previous margin.
void TOGLNavigation::SetFitMargin(float value) {
  if (value >= 0.0f && value < 1.0f) d_->fit_margin_ = value;
}

bool TOGLNavigation::ZoomToCursor() const { return d_->zoom_to_cursor_; }
void TOGLNavigation::SetZoomToCursor(bool value) { d_->zoom_to_cursor_ = value; }
int TOGLNavigation::TransitionDuration() const { return d_->transition_ms_; }
// A negative duration becomes 0, which makes moves jump straight to their end. A glide under way
// keeps the duration it started with.
void TOGLNavigation::SetTransitionDuration(int value) { d_->transition_ms_ = std::max(0, value); }
// True for glides only; a drag is reported by Dragging().
bool TOGLNavigation::Moving() const { return d_->glide_.has_value(); }
void TOGLNavigation::SetOnHistoryChange(const TNotifyEvent& value) { d_->on_history_change_ = value; }
bool TOGLNavigation::CanUndoView() const { return d_->history_.CanUndo(); }
bool TOGLNavigation::CanRedoView() const { return d_->history_.CanRedo(); }

// Does nothing without a glide. Moves and gestures call it before reading the pose, so that no
// later frame of an old glide overwrites theirs.
void TOGLNavigation::StopMoving() {
  // The glide's pose of the last frame stays: the camera stands where it was seen.
  if (d_->glide_) d_->EndGlide();
}

// Works with Enabled off too, since it is a command and not user input.
bool TOGLNavigation::ShowEntireScene() {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun(false)) return false;
  StopMoving();
  const std::optional<TCameraPose> pose = d.Pose();
  TOGLCamera* camera = d.Camera();
  if (!pose || !d.view_) return false;
  const int width = d.view_->ClientWidth();
  const int height = d.view_->ClientHeight();
  // The cast keeps the division from truncating: 800 by 600 gives 1.33, not 1. A view without a
  // size counts as square.
  const double aspect = width > 0 && height > 0 ? static_cast<double>(width) / height : 1.0;
  const navigation::TSphere sphere{Read(*d.scene_center_), d.scene_radius_};
  const std::optional<TCameraPose> fitted =
      navigation::Fit(*pose, sphere, camera->ViewAngle(), aspect, d.fit_margin_);
  // The fitted pose does not hand out its distance, so it is asked for separately; the depth
  // planes below need it.
  const std::optional<double> distance = navigation::FitDistance(
      sphere, {camera->ViewAngle(), aspect, pose->projection}, d.fit_margin_);
  if (!fitted || !distance) return false;
  // Widened before the glide, so that every frame of it draws the sphere whole.
  const navigation::TDepthRange planes =
      navigation::WidenDepthRange({camera->ViewNear(), camera->ViewFar()}, *distance, sphere.radius);
  // The planes are not part of the recorded pose: undoing this move brings back eye, target and
  // projection but leaves the planes widened.
  camera->SetViewNear(static_cast<float>(planes.near_plane));
  camera->SetViewFar(static_cast<float>(planes.far_plane));
  return d.MoveTo(*fitted, true);
}

bool TOGLNavigation::Recentre(const TPoint3D& point) {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun(false)) return false;
  StopMoving();
  const std::optional<TCameraPose> pose = d.Pose();
  if (!pose) return false;
  return d.MoveTo(navigation::Recentre(*pose, point), true);
}

// Counts as input, so it needs Enabled, unlike Recentre. The glide stops before the lookup, so
// that the point is found with the camera at rest. A click on the background returns false.
bool TOGLNavigation::RecentreAt(int x, int y) {
  if (!d_->view_ || !d_->EnsureBegun()) return false;
  StopMoving();
  const std::optional<TPoint3D> point = d_->view_->WorldPointAt(x, y);
  return point && Recentre(*point);
}

bool TOGLNavigation::SetStandardView(TOGLStandardView view) {
  TOGLNavigationPrivate& d = *d_;
  // The bound is checked before the value becomes an index into kStandardViews.
  if (view > svIsometric || !d.EnsureBegun(false)) return false;
  StopMoving();
  const std::optional<TCameraPose> pose = d.Pose();
  if (!pose) return false;
  const std::optional<TCameraPose> turned = navigation::StandardView(*pose, kStandardViews[view]);
  return turned && d.MoveTo(*turned, true);
}

TOGLProjection TOGLNavigation::Projection() const {
  const TOGLCamera* camera = d_->Camera();
  return camera ? camera->Projection() : prPerspective;
}

// Eye and target stay and only the projection changes. It is written at once, without a glide, but
// still becomes a history step through MoveTo.
bool TOGLNavigation::SetProjection(TOGLProjection value) {
  TOGLNavigationPrivate& d = *d_;
  if ((value != prPerspective && value != prOrthographic) || !d.EnsureBegun()) return false;
  StopMoving();
  std::optional<TCameraPose> pose = d.Pose();
  if (!pose) return false;
  pose->projection = ProjectionOf(value);
  return d.MoveTo(*pose, false);
}

bool TOGLNavigation::UndoView() {
  TOGLNavigationPrivate& d = *d_;
  StopMoving();
  const std::optional<TCameraPose> pose = d.Pose();
  // If navigation has to begin again on another camera, that clears the history, so Undo below
  // finds nothing and the call returns false.
  if (!pose || !d.EnsureBegun(false)) return false;
  d.steps_.Interrupt();
  const std::optional<TCameraPose> back = d.history_.Undo(*pose);
  if (!back) return false;
  d.HistoryChanged();
  // Not done through MoveTo, which would record the undo itself as a new step.
  if (d.transition_ms_ > 0 && d.view_ && d.view_->HasContext() && d.view_->CanDrawNow()) {
    d.StartGlide(*pose, *back);
  } else {
    d.WriteCameraPose(*back);
  }
  return true;
}

// Mirrors UndoView, and likewise moves the camera without recording a step.
bool TOGLNavigation::RedoView() {
  TOGLNavigationPrivate& d = *d_;
  StopMoving();
  const std::optional<TCameraPose> pose = d.Pose();
  if (!pose || !d.EnsureBegun(false)) return false;
  d.steps_.Interrupt();
  const std::optional<TCameraPose> again = d.history_.Redo(*pose);
  if (!again) return false;
  d.HistoryChanged();
  if (d.transition_ms_ > 0 && d.view_ && d.view_->HasContext() && d.view_->CanDrawNow()) {
    d.StartGlide(*pose, *again);
  } else {
    d.WriteCameraPose(*again);
  }
  return true;
}

bool TOGLNavigation::MouseWheelAt(TShiftState shift, int angle, int pixel, int x, int y) {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun() || (angle == 0 && pixel == 0)) return false;
  // Off, the wheel zooms toward the target exactly as it always did.
  if (!d.zoom_to_cursor_) return MouseWheel(shift, angle, pixel);
  StopMoving();
  // The cursor goes along as the point to zoom toward. A nonzero pixel delta takes precedence over
  // the angle.
  d.ZoomAt(navigation::NotchFactor(navigation::WheelNotches(angle, pixel)), std::pair{x, y});
  return true;
}

// The position is always passed on; ZoomAt ignores it while ZoomToCursor is off.
bool TOGLNavigation::Pinch(double value, int x, int y) {
  if (!d_->EnsureBegun()) return false;
  StopMoving();
  return d_->ZoomAt(navigation::PinchFactor(value), std::pair{x, y});
}

bool TOGLNavigation::Spread(double before, double after, int x, int y) {
  if (!d_->EnsureBegun()) return false;
  StopMoving();
  return d_->ZoomAt(navigation::SpreadFactor(before, after), std::pair{x, y});
}

// The pose is saved for the history and the orbit for the formula. If Apply refuses an overflowing
// turn, the camera stays and the gesture still counts as handled.
bool TOGLNavigation::TurnGesture(double degrees) {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun()) return false;
  StopMoving();
  const std::optional<TCameraPose> before = d.Pose();
  const std::optional<TOrbit> orbit = d.CurrentOrbit();
  if (!before || !orbit) return false;
  d.Apply(navigation::RotateGesture(*orbit, degrees));
  d.BurstFrom(*before);
  return true;
}

// Pans at the depth of the point under the fingers, looked up anew for each event, whereas a mouse
// drag keeps the depth found at its press. At depth 300, with a view 600 pixels high and an angle
// of 90 degrees, one pixel is 2 * 300 * tan(45°) / 600 = 1 unit, so dx = 10 shifts the target 10
// units to the left.
bool TOGLNavigation::PanGesture(double dx, double dy, int x, int y) {
  TOGLNavigationPrivate& d = *d_;
  if (!d.EnsureBegun() || !d.view_) return false;
  StopMoving();
  const std::optional<TCameraPose> before = d.Pose();
  const std::optional<TOrbit> orbit = d.CurrentOrbit();
  if (!before || !orbit) return false;
  double point_depth = orbit->distance;
  if (const std::optional<TPoint3D> p = d.view_->WorldPointAt(x, y)) {
    const double depth = navigation::EyeDepth(*orbit, *p);
    // A point level with the eye or behind it gives no usable scale, so the target's distance
    // stays.
    if (depth > 0.0) point_depth = depth;
  }
  const double depth = navigation::PanDepth(before->projection, point_depth, orbit->distance);
  d.Apply(navigation::Pan(*orbit, dx, dy, d.view_->ClientHeight(), d.Camera()->ViewAngle(), depth));
  d.BurstFrom(*before);
  return true;
}
