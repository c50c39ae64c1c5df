/// @file
/// TGLSurface: the native window a control draws on with OpenGL, and what is
/// made for it.
///
/// A window with its own device context (CS_OWNDC) has one surface for its
/// whole life. The surface makes the window's drawable (a QWindow that the
/// window's container widget takes over) and holds:
///   - the pixel format the drawable was realised with, set once;
///   - the rendering context made for that format;
///   - on screens whose colours a program fills itself, the logical palette
///     and the notifications that its colours may have changed.
/// It answers whether a frame drawn now reaches the screen. What differs
/// between window systems (X11, Wayland, Qt's other platforms) lives in a
/// backend of its own behind it (SurfaceBackend.h); no caller asks which
/// platform it is on.
#pragma once

#include <QWindow>
#include <functional>
#include <memory>

#include "platform/gl/GLBinding.h"
#include "platform/model/Export.h"

class TGLSurfacePrivate;

/// The native window a control draws on with OpenGL: drawable, pixel format, context and palette.
class OGL_EXPORT TGLSurface {
 public:
  /// Makes the drawable, not yet realised, for the application's platform.
  TGLSurface();
  /// Drops context and palette, and the drawable unless it was handed over.
  ~TGLSurface();
  TGLSurface(const TGLSurface&) = delete;
  TGLSurface& operator=(const TGLSurface&) = delete;

  /// The native surface; null once its container has deleted it.
  TDeviceContext Drawable() const;
  /// Gives the drawable to the widget that contains it, which deletes it with
  /// itself (QWidget::createWindowContainer); the surface keeps using it.
  QWindow* HandOverDrawable();
  /// Whether a frame drawn on the surface now reaches the screen (X11: it is
  /// exposed; Wayland: it is realised and visible).
  bool CanDraw() const;
  /// Whether the display paces frames through frame callbacks (Wayland):
  /// there a swap is never to wait, and an animation asks the drawable for its
  /// next update (QWindow::requestUpdate) instead.
  bool FramesFollowCallbacks() const;

  /// Realises the drawable with `format`. A drawable gets its pixel format
  /// once: when it exists already, nothing changes and the answer is false.
  bool SetPixelFormat(const TPixelFormat& format);
  /// The pixel format the drawable was realised with (RGBA until then).
  const TPixelFormat& PixelFormat() const;

  /// A rendering context for the pixel format, in place of any earlier one;
  /// false (and no context) when none can be made. Where Qt makes none (no
  /// display at all), one of Mesa's surfaceless EGL (Surfaceless.h).
  bool CreateContext();
  /// Unbinds whatever is current on this thread and drops the context.
  void DestroyContext();
  /// The rendering context; empty when none was made.
  const TRenderingContext& Context() const;
  /// Selects and realises the palette (as a background palette) when there is
  /// one, then binds the context to the drawable.
  void MakeCurrent() const;
  /// Shows the back buffer drawn with the current context.
  void SwapBuffers() const;
  /// Unbinds whatever context is current on this thread, a surface's or not.
  static void ReleaseCurrent() { TRenderingContext::ReleaseCurrent(); }

  /// The colour organisation of the surface's screen ("pixel format 1"):
  /// whether it needs a palette, and its channel layout.
  TPixelFormatDescriptor DescribeScreen() const;
  /// Builds the palette from `entries`, after dropping any earlier one. On a
  /// screen that needs none, or when the window system refuses, there is none.
  void CreatePalette(const TPaletteEntries& entries);
  /// Drops the palette, if any.
  void DeletePalette();
  /// The palette's native id (an X colormap); 0 when there is none.
  unsigned long PaletteId() const;
  /// Calls `changed` when the palette's colours may have changed: news on the
  /// surface or its top-level window `form` (foreground false), or `form`
  /// becoming active (true). Replaces an earlier watch.
  void WatchPalette(WId form, std::function<void(bool foreground)> changed);
  /// Stops the palette watch, if any.
  void StopWatchingPalette();

 private:
  /// The drawable, its format, context and backend.
  std::unique_ptr<TGLSurfacePrivate> d_;
};
