#include <QWindow>

#include "platform/gl/GLBinding.h"

TPixelFormat ChoosePixelFormat(const TPixelFormatDescriptor& d) {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setSwapBehavior((d.dwFlags & PFD_DOUBLEBUFFER) ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
  // A descriptor says nothing of pacing: the chosen format swaps without
  // waiting, and a control that wants the display's pace sets its own interval
  // before SetPixelFormat (the view: 1 by default, 0 where frames follow the
  // compositor's frame callbacks; components/view/OGLViewFormat.cpp).
  f.setSwapInterval(0);
  if (d.iPixelType == PFD_TYPE_RGBA) {
    // Colour bits without per-channel counts split evenly, as 24 means 8-8-8.
    const int even = d.cColorBits / 3;
    // A zero count means not given: 16 colour bits alone ask for 16 / 3 = 5 bits a channel.
    f.setRedBufferSize(d.cRedBits ? d.cRedBits : even);
    f.setGreenBufferSize(d.cGreenBits ? d.cGreenBits : even);
    f.setBlueBufferSize(d.cBlueBits ? d.cBlueBits : even);
  }
  f.setAlphaBufferSize(d.cAlphaBits);
  f.setDepthBufferSize(d.cDepthBits);
  f.setStencilBufferSize(d.cStencilBits);
  return TPixelFormat{f, d.iPixelType};
}

bool SetPixelFormat(TDeviceContext dc, const TPixelFormat& format) {
  if (!dc || dc->handle()) return false;
  dc->setSurfaceType(QSurface::OpenGLSurface);
  dc->setFormat(format.Surface);
  dc->create();
  return dc->handle() != nullptr;
}
