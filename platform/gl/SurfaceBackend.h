// What a window system adds to a GL surface (internal to platform_gl).
//
// One small interface, one file per window system: SurfaceX11.cpp,
// SurfaceWayland.cpp, SurfaceOffscreen.cpp (Qt's other platforms). A backend
// is made for one drawable and lives as long as its surface. The defaults are
// a window system without palettes.
#pragma once

#include <QWindow>
#include <functional>
#include <memory>

#include "platform/gl/GLBinding.h"
#include "platform/x11/PixelFormat.h"

class TSurfaceBackend {
 public:
  virtual ~TSurfaceBackend() = default;

  // Whether a frame drawn on `drawable` now reaches the screen.
  virtual bool CanDraw(const QWindow& drawable) const = 0;
  // Whether frames are paced by the compositor's frame callbacks
  // (QWindow::requestUpdate) rather than by a swap that waits.
  virtual bool FramesFollowCallbacks() const { return false; }
  // A rendering context for the realised `drawable`: Qt's, unless the window
  // system has another where Qt makes none.
  virtual TRenderingContext CreateContext(QWindow& drawable, const TPixelFormat& format) const {
    return TRenderingContext::Create(&drawable, format);
  }

  virtual TPixelFormatDescriptor DescribeScreen() const { return {}; }
  virtual void CreatePalette(const TPaletteEntries& /*entries*/) {}
  virtual void DeletePalette() {}
  virtual unsigned long PaletteId() const { return 0; }
  // Before each bind: the palette selected as background and realised.
  virtual void SelectPalette(const QWindow& /*drawable*/) const {}
  virtual void WatchPalette(const QWindow& /*drawable*/, WId /*form*/, std::function<void(bool)> /*changed*/) {}
  virtual void StopWatchingPalette() {}
};

std::unique_ptr<TSurfaceBackend> MakeX11SurfaceBackend(QWindow& drawable);
std::unique_ptr<TSurfaceBackend> MakeWaylandSurfaceBackend(QWindow& drawable);
std::unique_ptr<TSurfaceBackend> MakeOffscreenSurfaceBackend(QWindow& drawable);
