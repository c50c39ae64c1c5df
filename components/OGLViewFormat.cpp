// The view's surface format: multisampling and the swap interval join the
// pixel format the view describes, and what the platform gave is read back
// from the context.
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>

#include "components/OGLView.h"

namespace {

// Qt's Wayland platform makes a swap with an interval wait for the last
// frame's callback itself, blocking the GUI thread up to 100 ms a frame (and
// every frame of a hidden view). There the view's frames follow the frame
// callbacks without blocking (the animation asks for them through
// QWindow::requestUpdate), so the swap itself never waits.
bool SwapWaitsByItself() {
  static const bool on_wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  return !on_wayland;
}

}  // namespace

void TOGLView::AddSurfaceRequest(TPixelFormat& format) const {
  // A colour-index format has no multisampled variant.
  if (format.PixelType == PFD_TYPE_RGBA) format.Surface.setSamples(samples_ > 0 ? samples_ : -1);
  format.Surface.setSwapInterval(SwapWaitsByItself() ? swap_interval_ : 0);
}

QSurfaceFormat TOGLView::SurfaceFormat() const {
  if (!RCHandle) return QSurfaceFormat();
  QSurfaceFormat given = RCHandle.Get()->format();
  // The pacing asked for: by the swap, or by the frame callbacks.
  given.setSwapInterval(swap_interval_);
  return given;
}

void TOGLView::CheckGivenFormat() {
  if (samples_ <= 0 || told_samples_) return;
  const int given = std::max(RCHandle.Get()->format().samples(), 0);
  if (given >= samples_) return;
  told_samples_ = true;
  qWarning("OGLView: %d samples per pixel asked for, the platform gives %d; drawing with %d", samples_, given, given);
}
