// The X11 backend: a surface takes frames while it is exposed; on screens
// whose colour cells a program fills itself it has a palette (a private X
// colormap) and hears of colormap news and of its form becoming active.
#include "platform/gl/SurfaceBackend.h"
#include "platform/x11/Palette.h"
#include "platform/x11/PaletteNotifier.h"
#include "platform/x11/ScreenPixelFormat.h"

namespace {

class TX11SurfaceBackend final : public TSurfaceBackend {
 public:
  TX11SurfaceBackend() : notifier_([this](bool foreground) { Notify(foreground); }) {}

  bool CanDraw(const QWindow& drawable) const override { return drawable.isExposed(); }

  TPixelFormatDescriptor DescribeScreen() const override { return DescribePixelFormat(); }
  void CreatePalette(const TPaletteEntries& entries) override { palette_ = TPalette::Create(entries); }
  void DeletePalette() override { palette_.Reset(); }
  unsigned long PaletteId() const override { return palette_.Colormap(); }

  void SelectPalette(const QWindow& drawable) const override {
    if (!palette_) return;
    // Always as a background palette: the form's colours keep the front.
    palette_.SelectAsBackground(drawable.winId());
    palette_.Realize();
  }

  void WatchPalette(const QWindow& drawable, WId form, std::function<void(bool)> changed) override {
    changed_ = std::move(changed);
    // An unrealised surface has no X window to watch yet.
    const TNativeWindow view = drawable.handle() ? drawable.winId() : 0;
    notifier_.Watch(view, form);
  }
  void StopWatchingPalette() override { notifier_.Stop(); }

 private:
  void Notify(bool foreground) const {
    if (changed_) changed_(foreground);
  }

  TPalette palette_;
  std::function<void(bool)> changed_;
  TPaletteNotifier notifier_;
};

}  // namespace

std::unique_ptr<TSurfaceBackend> MakeX11SurfaceBackend(QWindow& /*drawable*/) {
  return std::make_unique<TX11SurfaceBackend>();
}
