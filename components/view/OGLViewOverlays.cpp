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
#include "components/figure/TileFrusta.h"
#include "components/view/OGLViewPrivate.h"

namespace {

constexpr double kGizmoSide = 80.0;   // logical pixels
constexpr double kGizmoMargin = 8.0;  // from the corner, logical pixels
constexpr double kGizmoAxis = 0.8;    // of half the side
constexpr double kGizmoLineWidth = 2.0;
constexpr double kGizmoEndReach = 10.0;  // logical pixels around an axis's end that a click takes

// `p` turned as ApplyCamera turns the scene: the projection's Rz · Rx · Ry,
// applied to the point in reverse order (glRotate's sense).
TPoint3D Turned(TPoint3D p, const TPoint3D& rotation) {
  const auto turn = [](double& a, double& b, double degrees) {
    const double r = degrees * M_PI / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double na = a * c - b * s;
    b = a * s + b * c;
    a = na;
  };
  turn(p.z, p.x, rotation.y);  // about Y: z, x
  turn(p.y, p.z, rotation.x);  // about X: y, z
  turn(p.x, p.y, rotation.z);  // about Z: x, y
  return p;
}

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
    x += picture->origin.x() - picture->part.left();
    y += picture->origin.y() - (picture->full.height() - (picture->part.top() + picture->part.height()));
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

std::optional<int> TOGLViewPrivate::GizmoAxisAt(double x, double y) const {
  if (!axes_gizmo || !frame_camera.valid) return std::nullopt;
  // The gizmo's centre, in logical pixels from the top left.
  const double half = kGizmoSide / 2.0;
  const double cx = kGizmoMargin + half;
  const double cy = q.ClientHeight() - kGizmoMargin - half;
  // Each axis's end turned as DrawOverlays turns it: Z, then X, then Y, applied to the point in reverse.
  const double to_radians = M_PI / 180.0;
  const double rx = frame_camera.eye.rotation.x * to_radians;
  const double ry = frame_camera.eye.rotation.y * to_radians;
  const double rz = frame_camera.eye.rotation.z * to_radians;
  std::optional<int> nearest;
  double best = kGizmoEndReach * kGizmoEndReach;
  for (int axis = 0; axis < 3; ++axis) {
    double p[3] = {0.0, 0.0, 0.0};
    p[axis] = kGizmoAxis;
    const double y1[3] = {p[0] * std::cos(ry) + p[2] * std::sin(ry), p[1], -p[0] * std::sin(ry) + p[2] * std::cos(ry)};
    const double x1[3] = {y1[0], y1[1] * std::cos(rx) - y1[2] * std::sin(rx), y1[1] * std::sin(rx) + y1[2] * std::cos(rx)};
    const double z1[2] = {x1[0] * std::cos(rz) - x1[1] * std::sin(rz), x1[0] * std::sin(rz) + x1[1] * std::cos(rz)};
    const double ex = cx + z1[0] * half;
    const double ey = cy - z1[1] * half;
    const double d2 = (x - ex) * (x - ex) + (y - ey) * (y - ey);
    if (d2 <= best) {
      best = d2;
      nearest = axis;
    }
  }
  return nearest;
}

std::optional<QPointF> TOGLViewPrivate::LogicalPointOf(const TPoint3D& world) const {
  const TFrameCamera frame = CameraNow();
  const QSize full = picture ? picture->full : QSize(frame.width, frame.height);
  if (full.isEmpty()) return std::nullopt;
  const TPoint3D& eye = frame.eye.position;
  const TPoint3D e = Turned({world.x - eye.x, world.y - eye.y, world.z - eye.z}, frame.eye.rotation);
  // The screen's frustum has the float aspect the frame loads; a picture's is the whole picture's.
  const TFrustum f =
      picture ? PictureFrustum(frame, full)
              : (frame.orthographic ? OrthographicFrustum(frame.ortho_half_height, frame.aspect, frame.view_near,
                                                          frame.view_far)
                                    : PerspectiveFrustum(frame.view_angle, frame.aspect, frame.view_near,
                                                         frame.view_far));
  const double depth = -e.z;
  if (!(depth >= f.near_plane && depth <= f.far_plane)) return std::nullopt;
  // On the near plane (perspective), or as it is (parallel).
  const double to_near = f.orthographic ? 1.0 : f.near_plane / depth;
  const double across = (e.x * to_near - f.left) / (f.right - f.left);
  const double down = (f.top - e.y * to_near) / (f.top - f.bottom);
  if (!(across >= 0.0 && across <= 1.0 && down >= 0.0 && down <= 1.0)) return std::nullopt;
  const double pixels = frame.ratio * (picture ? picture->scale : 1.0);  // device pixels per logical pixel
  return QPointF(across * full.width() / pixels, down * full.height() / pixels);
}

void TOGLView::DrawText(const TPoint3D& world, const QString& text) {
  if (!d_->in_frame || d_->pick || text.isEmpty() || !camera_ || !IsCurrent()) return;
  if (const std::optional<QPointF> at = d_->LogicalPointOf(world)) DrawText(*at, text);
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
  // Window pixels of the buffer drawn into: a tile's lies at the tiling's
  // origin, so every tile puts the text at the same place of the picture.
  double x = std::round(pos.x() * pixels);
  double y = std::round(full_height - pos.y() * pixels - rows.height());
  if (picture) {
    x += picture->origin.x() - picture->part.left();
    y += picture->origin.y() - (picture->full.height() - (picture->part.top() + picture->part.height()));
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
  glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(x - viewport[0]), static_cast<GLfloat>(y - viewport[1]), nullptr);
  glDrawPixels(rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
}
