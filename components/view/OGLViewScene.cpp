// The events of the context's life: a new context and a new drawable size are
// told of before the frame that first uses them, the context's end while it
// is still current. Each binds the context only when someone listens, so a
// view without these events binds once per frame, as before.
#include <QWindow>
#include <cmath>

#include "components/OGLView.h"

QSize TOGLView::DrawableSize() const {
  const qreal ratio = DCHandle() ? DCHandle()->devicePixelRatio() : 1.0;
  return QSize(static_cast<int>(std::lround(ClientWidth() * ratio)),
               static_cast<int>(std::lround(ClientHeight() * ratio)));
}

void TOGLView::PrepareScene() {
  const QSize size = DrawableSize();
  const bool tell_created = !scene_created_;
  const bool tell_size = size != scene_size_;
  if (!tell_created && !tell_size) return;
  if ((tell_created && on_context_created_) || (tell_size && on_resize_scene_)) {
    MakeCurrent(true);
    // Not current: the frame that follows is skipped too; tell again before the next.
    if (!IsCurrent()) {
      MakeCurrent(false);
      return;
    }
    if (tell_created) on_context_created_(this);
    if (tell_size) on_resize_scene_(this, size.width(), size.height());
    MakeCurrent(false);
  }
  scene_created_ = true;
  scene_size_ = size;
}

void TOGLView::ReleaseScene() {
  const bool created = scene_created_;
  scene_created_ = false;
  scene_size_ = QSize();
  if (!created || !on_context_about_to_be_destroyed_ || !HasContext()) return;
  // The handler of a form that is being destroyed would run on what is left
  // of it; the form frees its GL objects with the context.
  if (Owner() && Owner()->IsDestroying()) return;
  MakeCurrent(true);
  if (IsCurrent()) on_context_about_to_be_destroyed_(this);
  MakeCurrent(false);
}
