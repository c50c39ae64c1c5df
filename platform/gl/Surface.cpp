/*
 * Ties a drawable to one backend, picked by Qt's platform name, and forwards to it what differs
 * between window systems. SetPixelFormat comes first because it realises the drawable, which a
 * context needs; then CreateContext, and MakeCurrent before drawing. The drawable is held in a
 * QPointer, so once its container deletes it, calls that need it do nothing or report failure.
 */
#include "platform/gl/Surface.h"

#include <QGuiApplication>

#include "platform/gl/SurfaceBackend.h"

namespace {

enum class TWindowSystem { X11, Wayland, Other };

// Asked once: a process keeps the platform it started with.
TWindowSystem CurrentWindowSystem() {
  // The first answer is kept for good, so the application object must exist before the first
  // surface.
  static const TWindowSystem system = [] {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) return TWindowSystem::X11;
    // A prefix match, so that variants such as "wayland-egl" count too.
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

// Relies on the members' declaration order: the backend is built last, from a drawable that
// already exists.
TGLSurface::TGLSurface()
    : owned_drawable_(std::make_unique<QWindow>()),
      drawable_(owned_drawable_.get()),
      backend_(MakeBackend(*drawable_)) {}

TGLSurface::~TGLSurface() {
  DestroyContext();
  // Its event filters and palette go before the drawable can.
  backend_.reset();
}

bool TGLSurface::CanDraw() const { return drawable_ && backend_->CanDraw(*drawable_); }

bool TGLSurface::SetPixelFormat(const TPixelFormat& format) {
  // A refusal leaves pixel_format_ as it was, still describing the drawable that exists.
  if (!::SetPixelFormat(drawable_, format)) return false;
  pixel_format_ = format;
  return true;
}

bool TGLSurface::CreateContext() {
  // The new context is made before the assignment drops the earlier one; a failed attempt drops it
  // too.
  context_ = drawable_ ? backend_->CreateContext(*drawable_, pixel_format_) : TRenderingContext();
  return static_cast<bool>(context_);
}

void TGLSurface::DestroyContext() {
  // This may unbind another surface's context, which then has to be made current again before
  // drawing.
  TRenderingContext::ReleaseCurrent();
  if (context_) context_.Reset();
}

void TGLSurface::MakeCurrent() const {
  if (!drawable_) return;
  backend_->SelectPalette(*drawable_);
  context_.MakeCurrent(drawable_);
}

void TGLSurface::SwapBuffers() const { ::SwapBuffers(drawable_); }

TPixelFormatDescriptor TGLSurface::DescribeScreen() const { return backend_->DescribeScreen(); }

void TGLSurface::CreatePalette(const TPaletteEntries& entries) {
  // Never two palettes: the old one goes before a new one is made.
  backend_->DeletePalette();
  backend_->CreatePalette(entries);
}

void TGLSurface::DeletePalette() { backend_->DeletePalette(); }

unsigned long TGLSurface::PaletteId() const { return backend_->PaletteId(); }

void TGLSurface::WatchPalette(WId form, std::function<void(bool)> changed) {
  if (drawable_) backend_->WatchPalette(*drawable_, form, std::move(changed));
}

void TGLSurface::StopWatchingPalette() { backend_->StopWatchingPalette(); }

bool TGLSurface::FramesFollowCallbacks() const { return backend_->FramesFollowCallbacks(); }
