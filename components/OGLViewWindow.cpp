// The view's window and context life: the window's style, the device context
// and the rendering context made when the window is and released with it, the
// pixel format (colour-index with a palette on screens that need one), binding,
// and the palette notifications that ask for a repaint.
#include <QWidget>
#include <QWindow>

#include "components/OGLView.h"
#include "components/OGLViewPalette.h"
#include "platform/model/Exception.h"
#include "platform/x11/ScreenPixelFormat.h"

namespace {

// The colour-index request for a device that needs a palette: pixel format 1
// as the device describes it, with the flags of a double-buffered GL window.
TPixelFormatDescriptor ColorIndexDescriptor(TPixelFormatDescriptor pfd) {
  pfd.dwFlags = PFD_NEED_PALETTE | PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_COLORINDEX;
  return pfd;
}

}  // namespace

void TOGLView::AdjustWindowParams(TCreateParams& params) {
  TCustomControl::AdjustWindowParams(params);
  params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.WindowClassStyle |= CS_OWNDC;
}

void TOGLView::WMCreate() {
  if (!IsDesigning()) CreateContext();
  WatchPalette();
}

void TOGLView::WMDestroy() {
  PaletteHandle.Reset();
  // A late notification must not make a new window for a view that is going.
  palette_notifier_.Stop();
  if (!IsDesigning() && HasContext()) DestroyContext();
}

bool TOGLView::SystemPaletteChanged(bool foreground) {
  const bool realised = TCustomControl::SystemPaletteChanged(foreground);
  InvalidateView();
  return realised;
}

// The view's own window (once realised) and its form's window.
void TOGLView::WatchPalette() {
  const QWindow* surface = OwnSurface();
  const TNativeWindow view = surface && surface->handle() ? surface->winId() : 0;
  palette_notifier_.Watch(view, Handle()->window()->winId());
}

bool TOGLView::CreateContext() {
  try {
    if (TWinControl* parent = Parent()) parent->SetWindowStyle(parent->WindowStyle() | WS_CLIPCHILDREN);
    DCHandle = GetDeviceContext(*this);
    if (!DCHandle) throw Exception("GetDC() failed.");
    SetupPixelFormat(DCHandle);
    RCHandle = TRenderingContext::Create(DCHandle);
    if (!RCHandle) throw Exception("wglCreateContext() failed.");
    CheckGivenFormat();
    return true;
  } catch (...) {
    DestroyContext();
    return false;
  }
}

void TOGLView::DestroyContext() {
  ReleaseScene();
  TRenderingContext::ReleaseCurrent();
  if (RCHandle) RCHandle.Reset();
  if (DCHandle) ReleaseDeviceContext(DCHandle);
}

void TOGLView::SetupPixelFormat(TDeviceContext dc) {
  TPixelFormatDescriptor pfd;
  if (SetupPalette()) {
    pfd = ColorIndexDescriptor(DescribePixelFormat());
  } else {
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = static_cast<std::uint8_t>(depth_bits_);
    pfd.cStencilBits = static_cast<std::uint8_t>(stencil_bits_);
    pfd.cAlphaBits = static_cast<std::uint8_t>(alpha_bits_);
  }
  TPixelFormat format = ChoosePixelFormat(pfd);
  AddSurfaceRequest(format);
  SetPixelFormat(dc, format);
}

bool TOGLView::SetupPalette() {
  // Never two palettes: the old one goes before a new one is made.
  PaletteHandle.Reset();
  const TPixelFormatDescriptor format = DescribePixelFormat();
  if (!(format.dwFlags & PFD_NEED_PALETTE)) return false;
  PaletteHandle = TPalette::Create(ComputePaletteEntries(format));
  return true;
}

void TOGLView::MakeCurrent(bool bind) {
  if (!HasContext()) return;
  if (bind) {
    if (PaletteHandle) {
      // Always as a background palette: the form's colours keep the front.
      PaletteHandle.SelectAsBackground(DCHandle->winId());
      PaletteHandle.Realize();
    }
    RCHandle.MakeCurrent(DCHandle);
  } else {
    TRenderingContext::ReleaseCurrent();
  }
}
