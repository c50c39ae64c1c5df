// The events of the context's life: a new context and a new drawable size are
// told of before the frame that first uses them, the context's end while it
// is still current. Each binds the context only when someone listens, so a
// view without these events binds once per frame, as before.
#include <QWindow>
#include <cmath>

#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"

QSize TOGLViewPrivate::DrawableSize() const {
  const qreal ratio = q.DCHandle() ? q.DCHandle()->devicePixelRatio() : 1.0;
  return QSize(static_cast<int>(std::lround(q.ClientWidth() * ratio)),
               static_cast<int>(std::lround(q.ClientHeight() * ratio)));
}

void TOGLViewPrivate::PrepareScene() {
  const QSize size = DrawableSize();
  const bool tell_created = !scene_created;
  const bool tell_size = size != scene_size;
  if (!tell_created && !tell_size) return;
  if ((tell_created && on_context_created) || (tell_size && on_resize_scene)) {
    // The events run as part of the frame: inside, nothing binds or draws again.
    const TBoundFrame bound(*this);
    // Not current: the frame that follows is skipped too; tell again before the next.
    if (!q.IsCurrent()) return;
    if (tell_created) on_context_created(&q);
    if (tell_size) on_resize_scene(&q, size.width(), size.height());
  }
  scene_created = true;
  scene_size = size;
}

void TOGLViewPrivate::ReleaseScene() {
  const bool created = scene_created;
  scene_created = false;
  scene_size = QSize();
  if (!models.empty() && q.HasContext()) {
    const TBoundFrame bound(*this);
    if (q.IsCurrent()) ReleaseModels();
  }
  if (!created || !on_context_about_to_be_destroyed || !q.HasContext()) return;
  // The handler of a form that is being destroyed would run on what is left
  // of it; the form frees its GL objects with the context.
  if (q.Owner() && q.Owner()->IsDestroying()) return;
  const TBoundFrame bound(*this);
  if (q.IsCurrent()) on_context_about_to_be_destroyed(&q);
}

const TNotifyEvent& TOGLView::OnContextCreated() const { return d_->on_context_created; }
void TOGLView::SetOnContextCreated(const TNotifyEvent& value) { d_->on_context_created = value; }
const TResizeSceneEvent& TOGLView::OnResizeScene() const { return d_->on_resize_scene; }
void TOGLView::SetOnResizeScene(const TResizeSceneEvent& value) { d_->on_resize_scene = value; }
const TNotifyEvent& TOGLView::OnContextAboutToBeDestroyed() const { return d_->on_context_about_to_be_destroyed; }
void TOGLView::SetOnContextAboutToBeDestroyed(const TNotifyEvent& value) {
  d_->on_context_about_to_be_destroyed = value;
}
