// Qt's other platforms (offscreen, minimal, ...): a surface takes frames while
// Qt reports it exposed; there are no palettes. Where Qt makes no GL context
// (offscreen with no X display to open), the surface draws with no display at
// all, through Mesa's surfaceless EGL (Surfaceless.h).
#include "platform/gl/SurfaceBackend.h"
#include "platform/gl/Surfaceless.h"

namespace {

class TOffscreenSurfaceBackend final : public TSurfaceBackend {
 public:
  bool CanDraw(const QWindow& drawable) const override { return drawable.isExposed(); }

  TRenderingContext CreateContext(QWindow& drawable, const TPixelFormat& format) const override {
    TRenderingContext context = TRenderingContext::Create(&drawable, format);
    if (!context && UsesSurfacelessGL()) context = TRenderingContext::CreateSurfaceless(&drawable, format);
    return context;
  }
};

}  // namespace

std::unique_ptr<TSurfaceBackend> MakeOffscreenSurfaceBackend(QWindow& /*drawable*/) {
  return std::make_unique<TOffscreenSurfaceBackend>();
}
