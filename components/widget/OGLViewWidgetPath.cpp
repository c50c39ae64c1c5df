// The widget's camera path: keyframes of its camera and the navigation's
// target, and their playback on the view's animation. The pose for the next
// frame is set after each swap, at the time elapsed since the start; the
// playback ends with a frame of exactly the last pose.
#include <cmath>

#include "components/widget/OGLViewWidgetPrivate.h"

namespace {

TPoint3D PointOf(const QVector3D& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

void OGLViewWidgetPrivate::ApplyPathTime(double time) {
  if (path->KeyFrameCount() > 0) {
    // The target first: a new target may turn the camera towards it, and the
    // path's pose is to win.
    const TPoint3D target = path->PoseAt(time).target;
    widget.setNavigationTarget(QVector3D(float(target.x), float(target.y), float(target.z)));
  }
  path->SetPathTime(time);
  // The projection steps at its keyframe, straight on the camera: no move of the history.
  if (path->KeyFrameCount() > 0)
    camera->SetProjection(path->PathProjection() == TCameraProjection::Orthographic ? prOrthographic : prPerspective);
}

void OGLViewWidgetPrivate::AdvancePath() {
  if (!playback.playing) return;
  if (playback.at_end) {
    StopPath();
    return;
  }
  const double end = path->StartTime() + path->Duration();
  double time = path->StartTime() + double(playback.clock.nsecsElapsed()) * 1e-9;
  if (time >= end) {
    time = end;
    playback.at_end = true;
  }
  ApplyPathTime(time);
}

void OGLViewWidgetPrivate::StopPath() {
  if (!playback.playing) return;
  playback.playing = false;
  playback.at_end = false;
  if (playback.owns_animation) view->SetAnimating(false);
  playback.owns_animation = false;
  Guarded([&] { announcer.Announce(TViewPart::Setting, "PathPlaying"); });
}

int OGLViewWidget::addKeyFrame(double time) {
  const TCameraProjection projection =
      d_->camera->Projection() == prOrthographic ? TCameraProjection::Orthographic : TCameraProjection::Perspective;
  return d_->path->AddKeyFrame(time, PointOf(navigationTarget()), projection);
}

bool OGLViewWidget::removeKeyFrame(int index) { return d_->path->RemoveKeyFrame(index); }

void OGLViewWidget::clearKeyFrames() {
  stopPath();
  d_->path->ClearKeyFrames();
}

int OGLViewWidget::keyFrameCount() const { return d_->path->KeyFrameCount(); }

void OGLViewWidget::setPathTime(double t) {
  if (!std::isfinite(t)) return;
  stopPath();
  d_->ApplyPathTime(t);
}

void OGLViewWidget::playPath() {
  OGLViewWidgetPrivate& d = *d_;
  if (d.path->KeyFrameCount() == 0 || d.designing) return;
  d.playback.at_end = false;
  d.ApplyPathTime(d.path->StartTime());
  d.playback.clock.start();
  if (d.playback.playing) return;  // started again from the first pose
  d.playback.playing = true;
  d.playback.owns_animation = !view()->Animating();
  view()->SetAnimating(true);
  // A path of one keyframe, or one of no length, is the one frame of its end.
  if (d.path->Duration() <= 0.0) d.playback.at_end = true;
  d.announcer.Announce(TViewPart::Setting, "PathPlaying");
}

void OGLViewWidget::stopPath() { d_->StopPath(); }

bool OGLViewWidget::pathPlaying() const { return d_->playback.playing; }

TOGLCameraPath* OGLViewWidget::cameraPath() const { return d_->path; }
