/*
 * Ties a native window to its GL context and palette, and passes whatever depends on the window
 * system to a backend picked from Qt's platform name. The drawable is held in a QPointer that
 * turns null when its container deletes it, so the methods that hand it to the backend test it
 * first. SetPixelFormat has to come before CreateContext, which works from the stored format, and
 * MakeCurrent before drawing and SwapBuffers.
 */
#include "platform/gl/Surface.h"

#include <QGuiApplication>

#include "platform/gl/SurfaceBackend.h"
#include "platform/gl/SurfacePrivate.h"

namespace {

enum class TWindowSystem { X11, Wayland, Other };

// Asked once: a process keeps the platform it started with.
TWindowSystem CurrentWindowSystem() {
  static const TWindowSystem system = [] {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) return TWindowSystem::X11;
    // A prefix match, so that a variant such as "wayland-egl" counts as Wayland too.
    if (name.startsWith(QLatin1String("wayland"))) return TWindowSystem::Wayland;
    return TWindowSystem::Other;
  }();
  return system;
}

std::unique_ptr<TSurfaceBackend> MakeBackend(QWindow& drawable) {
  switch (CurrentWindowSystem()) {
    case TWindowSystem::X11: return MakeX11SurfaceBackend(drawable);
    case TWindowSystem::Wayland: return MakeWaylandSurfaceBackend(drawable);
    case TWindowSystem::Other: break;
  }
  return MakeOffscreenSurfaceBackend(drawable);
}

}  // namespace

TGLSurface::TGLSurface() : d_(std::make_unique<TGLSurfacePrivate>()) {
  d_->owned_drawable = std::make_unique<QWindow>();
  d_->drawable = d_->owned_drawable.get();
  // Comes last because the backend takes the drawable by reference and may install an event filter
  // on it at once.
  d_->backend = MakeBackend(*d_->drawable);
}

TGLSurface::~TGLSurface() {
  DestroyContext();
  // Its event filters and palette go before the drawable can.
  d_->backend.reset();
}

TDeviceContext TGLSurface::Drawable() const { return d_->drawable; }
// Gives up ownership only: the QPointer still refers to the window, and the destructor no longer
// deletes it.
QWindow* TGLSurface::HandOverDrawable() { return d_->owned_drawable.release(); }
const TPixelFormat& TGLSurface::PixelFormat() const { return d_->pixel_format; }
const TRenderingContext& TGLSurface::Context() const { return d_->context; }

bool TGLSurface::CanDraw() const { return d_->drawable && d_->backend->CanDraw(*d_->drawable); }

bool TGLSurface::SetPixelFormat(const TPixelFormat& format) {
  // A refusal leaves the stored format as it was, still matching the realised drawable.
  if (!::SetPixelFormat(d_->drawable, format)) return false;
  d_->pixel_format = format;
  return true;
}

bool TGLSurface::CreateContext() {
  // The new context is made before the assignment drops the old one; a failed attempt still leaves
  // none.
  d_->context = d_->drawable ? d_->backend->CreateContext(*d_->drawable, d_->pixel_format) : TRenderingContext();
  return static_cast<bool>(d_->context);
}

void TGLSurface::DestroyContext() {
  TRenderingContext::ReleaseCurrent();
  if (d_->context) d_->context.Reset();
}

void TGLSurface::MakeCurrent() const {
  if (!d_->drawable) return;
  d_->backend->SelectPalette(*d_->drawable);
  d_->context.MakeCurrent(d_->drawable);
}

void TGLSurface::SwapBuffers() const { ::SwapBuffers(d_->drawable); }

TPixelFormatDescriptor TGLSurface::DescribeScreen() const { return d_->backend->DescribeScreen(); }

void TGLSurface::CreatePalette(const TPaletteEntries& entries) {
  // Never two palettes: the old one goes before a new one is made.
  d_->backend->DeletePalette();
  d_->backend->CreatePalette(entries);
}

void TGLSurface::DeletePalette() { d_->backend->DeletePalette(); }

unsigned long TGLSurface::PaletteId() const { return d_->backend->PaletteId(); }

void TGLSurface::WatchPalette(WId form, std::function<void(bool)> changed) {
  if (d_->drawable) d_->backend->WatchPalette(*d_->drawable, form, std::move(changed));
}

void TGLSurface::StopWatchingPalette() { d_->backend->StopWatchingPalette(); }

bool TGLSurface::FramesFollowCallbacks() const { return d_->backend->FramesFollowCallbacks(); }
