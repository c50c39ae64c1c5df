// The inside of TGLSurface (internal to the GL layer): the drawable and what
// was made for it. New state goes here, so that the surface keeps its layout.
#pragma once

#include <QPointer>
#include <QWindow>
#include <memory>

#include "platform/gl/GLBinding.h"
#include "platform/gl/SurfaceBackend.h"

class TGLSurfacePrivate {
 public:
  std::unique_ptr<QWindow> owned_drawable;  ///< until handed over
  QPointer<QWindow> drawable;
  TPixelFormat pixel_format;
  TRenderingContext context;
  std::unique_ptr<TSurfaceBackend> backend;
};
