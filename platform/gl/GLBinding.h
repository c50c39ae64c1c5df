/// @file
/// The GL binding under a surface (Surface.h): pixel format, rendering
/// context, binding and swap, over Qt's QWindow and QOpenGLContext.
///
///   device context   the window's own native surface (a CS_OWNDC window),
///                    the same for the window's whole life; TGLSurface makes it
///   pixel format     a descriptor mapped to the QSurfaceFormat that the
///                    surface is realised with; set once per window, before
///                    the native surface exists
///   rendering context  a QOpenGLContext for the surface's format; where Qt
///                    makes none (its offscreen platform with no X display),
///                    one of Mesa's surfaceless EGL drawing into a buffer of
///                    the surface's size (platform/gl/Surfaceless.h)
///   bind / unbind    makeCurrent on the surface / doneCurrent of whatever
///                    context is current on the thread
///   swap             swapBuffers of the current context onto the surface
///
/// Nothing here reports through messages or logs; results are returned.
#pragma once

#include <QSurfaceFormat>
#include <cstdint>
#include <memory>

#include "platform/model/Export.h"
#include "platform/x11/PixelFormat.h"

class QOpenGLContext;
class QWindow;

/// The device context: non-owning, the window owns its surface.
using TDeviceContext = QWindow*;

/// A chosen pixel format: the surface format to realise the surface with, and
/// the pixel type asked for, which the surface format cannot express.
struct OGL_EXPORT TPixelFormat {
  /// The surface format to realise the surface with.
  QSurfaceFormat Surface;
  /// The pixel type asked for (PFD_TYPE_RGBA or PFD_TYPE_COLORINDEX).
  std::uint8_t PixelType = PFD_TYPE_RGBA;
};

/// The format that `descriptor` asks for: always desktop OpenGL with the
/// compatibility profile, since the drawing is fixed-function.
OGL_EXPORT TPixelFormat ChoosePixelFormat(const TPixelFormatDescriptor& descriptor);
/// Realises `dc` with `format`. A surface that already exists keeps the format
/// it has (a window gets its pixel format once); false then.
OGL_EXPORT bool SetPixelFormat(TDeviceContext dc, const TPixelFormat& format);

/// An OpenGL rendering context; empty when creation failed.
class OGL_EXPORT TRenderingContext {
 public:
  /// An empty context.
  TRenderingContext();
  ~TRenderingContext();
  /// Takes the context of another, which is left empty.
  TRenderingContext(TRenderingContext&&) noexcept;
  /// Takes the context of another, dropping its own.
  TRenderingContext& operator=(TRenderingContext&&) noexcept;

  /// A context for `dc`, realised with `format`; empty when the GL
  /// implementation refuses, and for a colour-index format, which no Qt GL
  /// context provides (an RGBA context in its place would report a failed
  /// request as a success).
  static TRenderingContext Create(TDeviceContext dc, const TPixelFormat& format);
  /// A context of Mesa's surfaceless EGL for `dc`'s format, with no display:
  /// it draws into a buffer (pbuffer) of `dc`'s size in device pixels, made
  /// anew when that changes, and a swap shows nothing. Empty where EGL cannot
  /// make one, and for a colour-index format, as Create.
  static TRenderingContext CreateSurfaceless(TDeviceContext dc, const TPixelFormat& format);

  /// Whether there is a context.
  explicit operator bool() const { return context_ != nullptr; }
  /// Qt's context. A surfaceless one is an object Qt never created
  /// (isValid() false, never QOpenGLContext::currentContext()): its format()
  /// tells the buffer's sizes, and GL goes through the binding only.
  QOpenGLContext* Get() const { return context_.get(); }
  /// Drops the context.
  void Reset();

  /// Binds the context to `dc` on this thread.
  bool MakeCurrent(TDeviceContext dc) const;
  /// Whether this is the context current on this thread.
  bool IsCurrent() const;
  /// Unbinds whatever context is current on this thread.
  static void ReleaseCurrent();

 private:
  std::unique_ptr<QOpenGLContext> context_;
};

/// Shows the back buffer of `dc`, drawn with the current context.
OGL_EXPORT void SwapBuffers(TDeviceContext dc);
