// The Wayland backend. The own surface of a child window is a subsurface of
// its top-level window's surface, and Qt 6.4 handles two things about such
// subsurfaces in ways a GL view cannot live with:
//   - Qt never reports a subsurface exposed, yet the compositor shows what is
//     drawn and swapped on it: here a realised surface takes frames while it
//     is visible;
//   - Qt shows a hidden top-level window's children before the window itself
//     has a Wayland surface again, so a child window shown then gets no
//     subsurface and shows nothing, ever. Once the parent is on screen again,
//     the surface is shown anew, which makes its subsurface (and, through the
//     expose that follows, asks its window for a paint).
// Frames follow the compositor's frame callbacks; a swap never waits. There
// are no palettes.
#include <QEvent>
#include <QObject>
#include <QPointer>

#include "platform/gl/SurfaceBackend.h"

namespace {

class TWaylandSurfaceBackend final : public QObject, public TSurfaceBackend {
 public:
  explicit TWaylandSurfaceBackend(QWindow& drawable) : drawable_(&drawable) { drawable.installEventFilter(this); }

  bool CanDraw(const QWindow& drawable) const override { return drawable.handle() && drawable.isVisible(); }
  // Qt's own wait in a swap with an interval blocks the GUI thread up to
  // 100 ms a frame (every frame of a hidden surface).
  bool FramesFollowCallbacks() const override { return true; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == drawable_) {
      if (event->type() == QEvent::Show) WatchParent();
    } else if (watched == parent_) {
      // Only its coming and going: its input and focus belong to others.
      if (event->type() == QEvent::Hide) parent_was_hidden_ = true;
      if (event->type() == QEvent::Expose && parent_was_hidden_ && parent_->isExposed()) ShowAnew();
    }
    return false;
  }

 private:
  void WatchParent() {
    QWindow* parent = drawable_ ? drawable_->parent() : nullptr;
    if (parent == parent_) return;
    if (parent_) parent_->removeEventFilter(this);
    parent_ = parent;
    parent_was_hidden_ = false;
    if (parent_) parent_->installEventFilter(this);
  }

  void ShowAnew() {
    parent_was_hidden_ = false;
    if (!drawable_ || !drawable_->isVisible()) return;
    drawable_->hide();
    drawable_->show();
  }

  QPointer<QWindow> drawable_;
  // The window whose surface the drawable's subsurface belongs to.
  QPointer<QWindow> parent_;
  bool parent_was_hidden_ = false;
};

}  // namespace

std::unique_ptr<TSurfaceBackend> MakeWaylandSurfaceBackend(QWindow& drawable) {
  return std::make_unique<TWaylandSurfaceBackend>(drawable);
}
