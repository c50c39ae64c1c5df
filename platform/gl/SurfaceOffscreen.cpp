// Qt's other platforms (offscreen, minimal, ...): a surface takes frames while
// Qt reports it exposed; there are no palettes.
#include "platform/gl/SurfaceBackend.h"

namespace {

class TOffscreenSurfaceBackend final : public TSurfaceBackend {
 public:
  bool CanDraw(const QWindow& drawable) const override { return drawable.isExposed(); }
};

}  // namespace

std::unique_ptr<TSurfaceBackend> MakeOffscreenSurfaceBackend(QWindow& /*drawable*/) {
  return std::make_unique<TOffscreenSurfaceBackend>();
}
