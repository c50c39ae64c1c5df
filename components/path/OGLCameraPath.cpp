/*
 * Keeps keyframes sorted by time and moves a camera along the curve through them. Keyframes arrive
 * through InsertKeyFrame or, while a description is read, through the handlers set up in
 * RegisterStoredValues; both refuse non-finite numbers and keep the times strictly increasing,
 * because the interpolation divides by the gaps between them. SetPathTime stores the time, asks
 * camera_path::PoseAt for the pose and writes position and rotation to the camera. Target and
 * projection are not written there: a caller reads them from PathTarget and PathProjection.
 */
#include "components/OGLCameraPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/path/OGLCameraPathPrivate.h"
#include "components/path/PathInterpolation.h"
#include "platform/model/Exception.h"
#include "platform/model/Single.h"

DEFINE_CLASS_INFO(TOGLCameraPath, TOGLComponent,
                  TProperties{
                      published::Component<&TOGLCameraPath::Camera, &TOGLCameraPath::SetCamera>("Camera"),
                  })

namespace {

bool IsFinite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool IsFinite(const TCameraKeyFrame& key) {
  return std::isfinite(key.time) && IsFinite(key.pose.position) && IsFinite(key.pose.rotation) && IsFinite(key.target);
}

// Functions rather than pointers to members, because a single pointer to member cannot reach a
// vector nested inside the pose.
TPoint3D* PositionOf(TCameraKeyFrame& k) { return &k.pose.position; }
TPoint3D* RotationOf(TCameraKeyFrame& k) { return &k.pose.rotation; }
TPoint3D* TargetOf(TCameraKeyFrame& k) { return &k.target; }

// The coordinates of a keyframe as the stored form names them, after "Key<i>".
struct TCoordinateName {
  const char* name;
  TPoint3D* (*vector)(TCameraKeyFrame&);
  double TPoint3D::*axis;
};

constexpr TCoordinateName kCoordinates[] = {
    {"PositionX", PositionOf, &TPoint3D::x}, {"PositionY", PositionOf, &TPoint3D::y},
    {"PositionZ", PositionOf, &TPoint3D::z}, {"RotationX", RotationOf, &TPoint3D::x},
    {"RotationY", RotationOf, &TPoint3D::y}, {"RotationZ", RotationOf, &TPoint3D::z},
    {"TargetX", TargetOf, &TPoint3D::x},     {"TargetY", TargetOf, &TPoint3D::y},
    {"TargetZ", TargetOf, &TPoint3D::z},
};

std::string KeyName(std::size_t index, const char* field) { return "Key" + std::to_string(index) + field; }

// A stored coordinate as the double it was written from; refused when it is none.
double ReadFinite(TValueReader& reader, const std::string& name) {
  const auto value = static_cast<double>(reader.ReadFloat());
  if (!std::isfinite(value)) throw Exception(name + " must be a finite number");
  return value;
}

}  // namespace

TOGLCameraPath::TOGLCameraPath(TComponent* owner)
    : TOGLComponent(owner), d_(std::make_unique<TOGLCameraPathPrivate>()) {}

// The camera may outlive the path, so its free notification is withdrawn here; otherwise it would
// later notify a path that is gone.
TOGLCameraPath::~TOGLCameraPath() {
  BeginDestruction();
  SetCamera(nullptr);
}

TOGLCamera* TOGLCameraPath::Camera() const { return d_->camera; }

// The camera is not owned. The notification asked for here lets Notification clear the pointer
// when the camera goes, and the early return keeps the same camera from being registered twice.
void TOGLCameraPath::SetCamera(TOGLCamera* value) {
  if (value == d_->camera) return;
  if (d_->camera) RemoveFreeNotification(d_->camera);
  d_->camera = value;
  if (value) value->FreeNotification(this);
}

void TOGLCameraPath::Notification(TComponent* component, TOperation operation) {
  TOGLComponent::Notification(component, operation);
  if (operation == TOperation::Remove && component == d_->camera && component) d_->camera = nullptr;
}

// Takes the pose from the camera as it stands now; without a camera nothing is added and the
// result is -1. Target and projection come from the caller.
int TOGLCameraPath::AddKeyFrame(double time, const TPoint3D& target, TCameraProjection projection) {
  const TOGLCamera* camera = d_->camera;
  if (!camera) return -1;
  const TOGLVector& p = *camera->Position();
  const TOGLVector& r = *camera->Rotation();
  return InsertKeyFrame({time, {{p.X(), p.Y(), p.Z()}, {r.X(), r.Y(), r.Z()}}, target, projection});
}

int TOGLCameraPath::InsertKeyFrame(const TCameraKeyFrame& key) {
  // Must come before the search: a NaN time compares false with everything and would break the
  // sorted order.
  if (!IsFinite(key)) return -1;
  auto& keys = d_->keys;
  // Finds the first keyframe not earlier than the new one. With times 0, 2 and 4, a key at 2
  // replaces index 1, and a key at 3 is inserted at index 2, moving the one at 4 to index 3.
  const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                   [](const TCameraKeyFrame& k, double t) { return k.time < t; });
  const auto index = static_cast<int>(at - keys.begin());
  if (at != keys.end() && at->time == key.time) {
    *at = key;
  } else {
    // Only an insertion can be refused for size; a full path still accepts a replacement at an
    // existing time.
    if (keys.size() >= kMaxKeyFrames) return -1;
    keys.insert(at, key);
  }
  Changed();
  return index;
}

bool TOGLCameraPath::RemoveKeyFrame(int index) {
  if (index < 0 || index >= KeyFrameCount()) return false;
  d_->keys.erase(d_->keys.begin() + index);
  Changed();
  return true;
}

void TOGLCameraPath::ClearKeyFrames() {
  if (d_->keys.empty()) return;
  d_->keys.clear();
  Changed();
}

int TOGLCameraPath::KeyFrameCount() const { return static_cast<int>(d_->keys.size()); }

// An index out of range throws std::out_of_range; a negative one does too, since the cast turns it
// into a huge number. The reference lasts only until the keyframes are next changed.
const TCameraKeyFrame& TOGLCameraPath::KeyFrame(int index) const {
  return d_->keys.at(static_cast<std::size_t>(index));
}

double TOGLCameraPath::StartTime() const { return d_->keys.empty() ? 0.0 : d_->keys.front().time; }

// The span between the first and last times, not the last time itself: keyframes at 2 and 7 give
// 5, with StartTime 2.
double TOGLCameraPath::Duration() const {
  return d_->keys.size() < 2 ? 0.0 : d_->keys.back().time - d_->keys.front().time;
}

// Before the first keyframe or after the last, the result is that keyframe unchanged, with its own
// time rather than the one asked for. An empty path gives a zero pose in perspective.
TCameraKeyFrame TOGLCameraPath::PoseAt(double time) const { return camera_path::PoseAt(d_->keys, time); }

double TOGLCameraPath::PathTime() const { return d_->path_time; }

void TOGLCameraPath::SetPathTime(double time) {
  // Stored before the early return, so PathTarget and PathProjection follow the time even when no
  // camera is set.
  d_->path_time = time;
  TOGLCamera* camera = d_->camera;
  if (!camera || d_->keys.empty()) return;
  const TCameraKeyFrame key = PoseAt(time);
  // Through whole vectors: the camera's listener hears twice, not six times.
  TOGLPosition position;
  position.PutX(ToSingle(key.pose.position.x));
  position.PutY(ToSingle(key.pose.position.y));
  position.PutZ(ToSingle(key.pose.position.z));
  TOGLRotation rotation;
  rotation.PutX(ToSingle(key.pose.rotation.x));
  rotation.PutY(ToSingle(key.pose.rotation.y));
  rotation.PutZ(ToSingle(key.pose.rotation.z));
  // Between these two calls a listener sees the new position with the old rotation; the pose is
  // whole only after the second.
  camera->SetPosition(&position);
  camera->SetRotation(&rotation);
}

TPoint3D TOGLCameraPath::PathTarget() const { return PoseAt(d_->path_time).target; }

TCameraProjection TOGLCameraPath::PathProjection() const { return PoseAt(d_->path_time).projection; }

// Outside loading, every value of every keyframe is registered. During loading the set depends on
// how many keyframes have been read so far, so it has to be registered afresh as the path grows.
void TOGLCameraPath::RegisterStoredValues(TFiler& filer) {
  TOGLComponent::RegisterStoredValues(filer);
  auto& keys = d_->keys;
  const auto register_key = [&](std::size_t i) {
    filer.RegisterValue(
        KeyName(i, "Time"),
        [this, i](TValueReader& reader) {
          const std::string name = KeyName(i, "Time");
          const double time = ReadFinite(reader, name);
          auto& held = d_->keys;
          // The new time must stay strictly between its neighbours, as nothing is sorted again
          // here. With times 0, 2 and 4, Key1Time may become 3 but not 4. The tests are negated so
          // that equal times are refused too.
          if ((i > 0 && !(held[i - 1].time < time)) || (i + 1 < held.size() && !(time < held[i + 1].time)))
            throw Exception(name + " must lie between the times of the keyframes beside it");
          held[i].time = time;
        },
        [&keys, i](TValueWriter& writer) { writer.WriteFloat(keys[i].time); }, true);
    for (const TCoordinateName& c : kCoordinates) {
      filer.RegisterValue(
          KeyName(i, c.name),
          [this, i, c](TValueReader& reader) {
            c.vector(d_->keys[i])->*c.axis = ReadFinite(reader, KeyName(i, c.name));
          },
          [&keys, i, c](TValueWriter& writer) { writer.WriteFloat(c.vector(keys[i])->*c.axis); }, true);
    }
    filer.RegisterValue(
        KeyName(i, "Projection"),
        [this, i](TValueReader& reader) {
          const std::int64_t value = reader.ReadInteger();
          if (value != 0 && value != 1) throw Exception(KeyName(i, "Projection") + " must be 0 or 1");
          d_->keys[i].projection = static_cast<TCameraProjection>(value);
        },
        [&keys, i](TValueWriter& writer) { writer.WriteInteger(static_cast<std::int64_t>(keys[i].projection)); },
        keys[i].projection != TCameraProjection::Perspective);
  };
  // A keyframe's time starts it: the next one appends it, the first one
  // replaces what the path held before the read.
  const auto register_start = [&](std::size_t i) {
    filer.RegisterValue(
        KeyName(i, "Time"),
        [this, i](TValueReader& reader) {
          const std::string name = KeyName(i, "Time");
          const double time = ReadFinite(reader, name);
          auto& held = d_->keys;
          // The time has already been read and found finite, so a bad Key0Time throws before the
          // old keyframes are dropped.
          if (i == 0) held.clear();
          if (held.size() >= kMaxKeyFrames)
            throw Exception("A camera path holds at most " + std::to_string(kMaxKeyFrames) + " keyframes");
          if (!held.empty() && !(held.back().time < time))
            throw Exception(name + " must come after the time of the keyframe before it");
          TCameraKeyFrame key;
          key.time = time;
          // Goes in with only its time set; the coordinates and projection keep their defaults
          // until the values that follow fill them in.
          held.push_back(key);
        },
        [](TValueWriter&) {}, false);
  };
  if (!IsLoading()) {
    for (std::size_t i = 0; i < keys.size(); ++i) register_key(i);
    return;
  }
  // While a description is read, only the values that can come next: one
  // lookup costs the same however many keyframes came before.
  const std::size_t n = keys.size();
  // With Key0 and Key1 read, n is 2: Key0Time starts the path over, Key2Time appends, and the
  // values of Key1 can still be filled in. Those of Key0 no longer can, so each keyframe's values
  // must follow its own time.
  if (n > 0) register_start(0);
  register_start(n);
  if (n > 0) register_key(n - 1);
}
