// The view's overlays: drawn after the scene and OnPaint in a viewport and
// projection of their own, with the depth test off, so that the scene cannot
// hide them; a frame without overlays makes no GL call here. Sizes are logical
// pixels: times the device pixel ratio on screen, and times the picture's
// scale too in a picture, where the picture's part drawn now shifts them.
#include <GL/gl.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"

namespace {

constexpr double kGizmoSide = 80.0;   // logical pixels
constexpr double kGizmoMargin = 8.0;  // from the corner, logical pixels
constexpr double kGizmoAxis = 0.8;    // of half the side
constexpr double kGizmoLineWidth = 2.0;

void Colour(TColor c) {
  glColor3ub(static_cast<GLubyte>(c & 0xff), static_cast<GLubyte>((c >> 8) & 0xff),
             static_cast<GLubyte>((c >> 16) & 0xff));
}

}  // namespace

bool TOGLView::AxesGizmo() const { return d_->axes_gizmo; }

void TOGLView::SetAxesGizmo(bool value) {
  if (value == d_->axes_gizmo) return;
  d_->axes_gizmo = value;
  d_->SettingChanged("AxesGizmo");
}

void TOGLViewPrivate::DrawOverlays() const {
  if (!axes_gizmo || !q.Camera()) return;
  const TFrameCamera frame = CameraNow();
  const double pixels = frame.ratio * (picture ? picture->scale : 1.0);  // device pixels per logical pixel
  const auto side = static_cast<GLsizei>(std::lround(kGizmoSide * pixels));
  const auto margin = static_cast<GLint>(std::lround(kGizmoMargin * pixels));
  // The corner in the rows of the part drawn now (GL counts them from the bottom).
  GLint x = margin;
  GLint y = margin;
  if (picture) {
    x -= picture->part.left();
    y -= picture->full.height() - (picture->part.top() + picture->part.height());
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glViewport(x, y, side, side);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glLineWidth(static_cast<GLfloat>(kGizmoLineWidth * pixels));
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
  // The camera's turn alone, in the order the frame applies it.
  glRotated(frame.eye.rotation.z, 0.0, 0.0, 1.0);
  glRotated(frame.eye.rotation.x, 1.0, 0.0, 0.0);
  glRotated(frame.eye.rotation.y, 0.0, 1.0, 0.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const TOGLCoordinates& axes = *q.Coordinates();
  glBegin(GL_LINES);
  Colour(axes.ColorX());
  glVertex3d(0, 0, 0);
  glVertex3d(kGizmoAxis, 0, 0);
  Colour(axes.ColorY());
  glVertex3d(0, 0, 0);
  glVertex3d(0, kGizmoAxis, 0);
  Colour(axes.ColorZ());
  glVertex3d(0, 0, 0);
  glVertex3d(0, 0, kGizmoAxis);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void TOGLView::DrawText(QPointF pos, const QString& text) {
  if (!d_->in_frame || d_->pick || text.isEmpty() || !IsCurrent()) return;
  const TFrameCamera frame = d_->CameraNow();
  const TOGLViewPrivate::TPicture* picture = d_->picture ? &*d_->picture : nullptr;
  const double pixels = frame.ratio * (picture ? picture->scale : 1.0);  // device pixels per logical pixel
  const QFont font = QGuiApplication::font();
  const QFontMetricsF metrics(font);
  const QSizeF box(metrics.horizontalAdvance(text) + 2.0, metrics.height());
  QImage image(std::max(1, int(std::ceil(box.width() * pixels))), std::max(1, int(std::ceil(box.height() * pixels))),
               QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull()) return;
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(pixels);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(colour[0], colour[1], colour[2], colour[3]));
    painter.drawText(QPointF(1.0, metrics.ascent()), text);
  }
  // GL's rows go up from the bottom.
  const QImage rows = image.mirrored();
  const int full_height = picture ? picture->full.height() : frame.height;
  double x = pos.x() * pixels;
  double y = full_height - pos.y() * pixels - rows.height();
  if (picture) {
    x -= picture->part.left();
    y -= picture->full.height() - (picture->part.top() + picture->part.height());
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // Qt's premultiplied alpha
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelZoom(1.0f, 1.0f);
  // A raster position in the viewport's corner, moved in window pixels from
  // there: one that leaves the viewport stays valid.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(-1.0f, -1.0f);
  glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(std::round(x) - viewport[0]),
           static_cast<GLfloat>(std::round(y) - viewport[1]), nullptr);
  glDrawPixels(rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
}
