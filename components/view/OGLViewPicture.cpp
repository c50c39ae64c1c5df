// Pictures at any size: the view's frame drawn into framebuffer objects, in
// tiles when the picture is larger than one, and read back. At the view's own
// size, and where the context has no framebuffer objects, it is drawn into the
// surface's back buffer (in tiles of its size) and read back, never swapped.
// The GL state the frames change is put back after, so the next frame on
// screen is the one it would have been.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QDebug>
#include <QSurfaceFormat>
#include <cmath>

#include "components/OGLView.h"
#include "components/figure/TileFrusta.h"
#include "components/figure/TiledRender.h"
#include "components/view/OGLViewPrivate.h"

namespace {

// The depth buffer a picture takes: the surface's bits, as a framebuffer
// object offers them, so that depth tests decide as they do on screen.
int PictureDepthBits(const QSurfaceFormat& format) {
  const int bits = format.depthBufferSize();
  if (bits > 24) return 32;
  if (bits > 16) return 24;
  return bits > 0 ? 16 : 24;
}

// Puts back the GL state a picture's frames change (the attribute stacks),
// and leaves the picture's state behind.
class TPictureScope {
 public:
  TPictureScope(TOGLViewPrivate& d, QSize full, double scale) : d_(d) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    d_.picture = TOGLViewPrivate::TPicture{full, QRect(QPoint(0, 0), full), scale, false, QPoint()};
    // The sizes the paint code draws with unless it sets its own.
    glPointSize(static_cast<float>(scale));
    glLineWidth(static_cast<float>(scale));
  }
  ~TPictureScope() {
    d_.picture.reset();
    glPopClientAttrib();
    glPopAttrib();
  }
  TPictureScope(const TPictureScope&) = delete;
  TPictureScope& operator=(const TPictureScope&) = delete;

 private:
  TOGLViewPrivate& d_;
};

}  // namespace

TFrustum TOGLViewPrivate::PictureFrustum(const TFrameCamera& frame, QSize full) {
  // The vertical field of view of the screen, the aspect of the picture.
  const double aspect = static_cast<double>(full.width()) / full.height();
  return frame.orthographic ? OrthographicFrustum(frame.ortho_half_height, aspect, frame.view_near, frame.view_far)
                            : PerspectiveFrustum(frame.view_angle, aspect, frame.view_near, frame.view_far);
}

void TOGLViewPrivate::LoadPictureProjection(const TFrameCamera& frame) const {
  const QSize full = picture->full;
  if (picture->part == QRect(QPoint(0, 0), full)) {
    // As a frame of that size on screen computes it, float aspect and all.
    const auto frame_aspect = static_cast<float>(static_cast<double>(full.width()) / full.height());
    if (frame.orthographic) {
      const double h = frame.ortho_half_height;
      glOrtho(-h * frame_aspect, h * frame_aspect, -h, h, frame.view_near, frame.view_far);
    } else {
      gluPerspective(frame.view_angle, frame_aspect, frame.view_near, frame.view_far);
    }
    return;
  }
  // A part of a picture beyond the largest viewport: the whole volume cut at
  // the part's pixel edges, as the tiles' frusta are.
  const QRect& part = picture->part;
  const TFrustum f = PartFrustum(PictureFrustum(frame, full), full.width(), full.height(), part.left(), part.top(),
                                 part.width(), part.height());
  if (f.orthographic) {
    glOrtho(f.left, f.right, f.bottom, f.top, f.near_plane, f.far_plane);
  } else {
    glFrustum(f.left, f.right, f.bottom, f.top, f.near_plane, f.far_plane);
  }
}

double TOGLView::PictureScale() const { return d_->picture ? d_->picture->scale : 1.0; }

const std::string& TOGLView::RenderProblem() const { return d_->picture_problem; }

QImage TOGLView::RenderImage(QSize size, const std::function<void(int done, int total)>& progress) {
  // Inside a frame the picture's frames would draw over the half-drawn one.
  if (d_->RefusedInFrame("RenderImage")) return QImage();
  d_->picture_problem.clear();
  const auto fail = [&](std::string problem) {
    d_->picture_problem = std::move(problem);
    qWarning("OGLView: %s", d_->picture_problem.c_str());
    return QImage();
  };
  if (size.width() <= 0 || size.height() <= 0) {
    return fail("no picture of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + " pixels");
  }
  if (IsDesigning() || !HasContext()) return fail("no picture: the view has no OpenGL context");
  // A window not yet shown has had no size from its container: its buffer
  // takes the client size before it is bound, as for a captured frame.
  const QSize client(ClientWidth(), ClientHeight());
  if (DCHandle()->size() != client) DCHandle()->resize(client);
  // A new context is told of first, as before a frame.
  d_->PrepareScene();
  const TOGLViewPrivate::TBoundFrame bound(*d_);
  if (!IsCurrent()) return fail("no picture: the view's OpenGL context does not bind");
  const QSize drawable = d_->DrawableSize();
  const double scale = drawable.height() > 0 ? static_cast<double>(size.height()) / drawable.height() : 1.0;
  const int tile = LargestTile();
  // At the view's own size the surface's back buffer: the frame drawn there
  // is never swapped, and the next frame clears it. A framebuffer object would
  // do too, but some drivers (Mesa's) rasterise a window's rows the other way
  // up, and their rounding then differs from the screen's by a unit here and
  // there.
  if (size == drawable) {
    QImage frame;
    {
      const TPictureScope scope(*d_, size, scale);
      d_->picture->own_buffer = true;
      glViewport(0, 0, size.width(), size.height());
      struct TCaptureScope {
        TOGLViewPrivate& d;
        QImage* const outer;
        ~TCaptureScope() { d.capture = outer; }
      } capture{*d_, d_->capture};
      d_->capture = &frame;
      RenderFrame();
    }
    if (frame.isNull()) return fail("no picture: the view's frame drew nothing");
    frame.setDevicePixelRatio(1.0);
    return frame.convertToFormat(QImage::Format_RGBX8888);
  }

  const QSurfaceFormat format = SurfaceFormat();
  TTiledRenderOptions options;
  options.Format.DepthBits = PictureDepthBits(format);
  options.Format.Stencil = format.stencilBufferSize() > 0;
  options.Format.Samples = format.samples() > 1 ? format.samples() : 0;
  options.Progress = progress;
  // Where the context has no framebuffer objects (tile 0), tiles of the
  // drawable's size in its back buffer, never swapped.
  options.BackBuffer = drawable;
  TTiledPicture picture;
  {
    const TPictureScope scope(*d_, size, scale);
    picture = RenderTiled(
        size, tile,
        [&](const QRect& part) {
          d_->picture->part = part;
          GLint viewport[4] = {};
          glGetIntegerv(GL_VIEWPORT, viewport);
          d_->picture->origin = QPoint(viewport[0], viewport[1]);
          RenderFrame();
        },
        options);
  }
  if (tile <= 0) {
    // The tiles went through the back buffer, whose depth picking reads as
    // the last frame's: the view's own frame is drawn there again, not swapped.
    const TPictureScope scope(*d_, drawable, 1.0);
    d_->picture->own_buffer = true;
    glViewport(0, 0, drawable.width(), drawable.height());
    RenderFrame();
  }
  if (picture.Image.isNull()) return fail(picture.Problem);
  // The screen shows no alpha, so neither does the picture.
  picture.Image.reinterpretAsFormat(QImage::Format_RGBX8888);
  return picture.Image;
}
