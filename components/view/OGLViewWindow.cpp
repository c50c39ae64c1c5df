// The view's window and context life: the window's style, the device context
// and the rendering context made when the window is and released with it, the
// pixel format (colour-index with a palette on screens that need one), binding,
// and the palette notifications that ask for a repaint.
#include <QWidget>
#include <QWindow>

#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"
#include "components/palette/OGLViewPalette.h"
#include "platform/model/Exception.h"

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
  d_->WatchPalette();
}

void TOGLView::WMDestroy() {
  if (TGLSurface* surface = GLSurface()) {
    surface->DeletePalette();
    // A late notification must not make a new window for a view that is going.
    surface->StopWatchingPalette();
  }
  if (!IsDesigning() && HasContext()) DestroyContext();
  // The surface, and a context made before design mode began, go with the window.
  d_->surface = nullptr;
  d_->frame_camera.valid = false;
}

bool TOGLView::SystemPaletteChanged(bool foreground) {
  const bool realised = TCustomControl::SystemPaletteChanged(foreground);
  InvalidateView();
  return realised;
}

// The view's own window (once realised) and its form's window.
void TOGLViewPrivate::WatchPalette() {
  if (TGLSurface* window_surface = q.GLSurface()) {
    window_surface->WatchPalette(q.Handle()->window()->winId(),
                                 [this](bool foreground) { q.SystemPaletteChanged(foreground); });
  }
}

TDeviceContext TOGLView::DCHandle() const { return d_->surface ? d_->surface->Drawable() : nullptr; }

const TRenderingContext& TOGLView::RCHandle() const {
  static const TRenderingContext none;
  return d_->surface ? d_->surface->Context() : none;
}

unsigned long TOGLView::PaletteHandle() const {
  const TGLSurface* surface = GLSurface();
  return surface ? surface->PaletteId() : 0;
}

bool TOGLView::CreateContext() {
  try {
    if (TWinControl* parent = Parent()) parent->SetWindowStyle(parent->WindowStyle() | WS_CLIPCHILDREN);
    d_->surface = GLSurface();
    if (!d_->surface) throw Exception("GetDC() failed.");
    SetupPixelFormat(*d_->surface);
    if (!d_->surface->CreateContext()) throw Exception("wglCreateContext() failed.");
    d_->CheckGivenFormat();
    return true;
  } catch (...) {
    DestroyContext();
    return false;
  }
}

void TOGLView::DestroyContext() {
  d_->ReleaseScene();
  TGLSurface::ReleaseCurrent();
  if (d_->surface) d_->surface->DestroyContext();
  d_->surface = nullptr;
  // A new context has drawn no frame: nothing of the old one's is on screen.
  d_->frame_camera.valid = false;
}

void TOGLView::SetupPixelFormat(TGLSurface& surface) {
  TPixelFormatDescriptor pfd;
  if (SetupPalette()) {
    pfd = ColorIndexDescriptor(surface.DescribeScreen());
  } else {
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = static_cast<std::uint8_t>(d_->depth_bits);
    pfd.cStencilBits = static_cast<std::uint8_t>(d_->stencil_bits);
    pfd.cAlphaBits = static_cast<std::uint8_t>(d_->alpha_bits);
  }
  TPixelFormat format = ChoosePixelFormat(pfd);
  d_->AddSurfaceRequest(format, surface);
  surface.SetPixelFormat(format);
}

bool TOGLView::SetupPalette() {
  // Never two palettes: the old one goes before a new one is made.
  d_->surface->DeletePalette();
  const TPixelFormatDescriptor format = d_->surface->DescribeScreen();
  if (!(format.dwFlags & PFD_NEED_PALETTE)) return false;
  d_->surface->CreatePalette(ComputePaletteEntries(format));
  return true;
}

void TOGLView::MakeCurrent(bool bind) {
  if (!HasContext()) return;
  if (bind) {
    // The palette first, when there is one, then the context.
    d_->surface->MakeCurrent();
  } else {
    TGLSurface::ReleaseCurrent();
  }
}
