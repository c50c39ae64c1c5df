// The widget's overlays: the view's, drawn over the scene after paintScene,
// and the frame rate, counted from the swaps.
#include <GL/gl.h>

#include "components/widget/OGLViewWidgetPrivate.h"

bool OGLViewWidget::axesGizmo() const { return d_->view->AxesGizmo(); }
void OGLViewWidget::setAxesGizmo(bool value) { d_->view->SetAxesGizmo(value); }

void OGLViewWidget::drawText(QPointF pos, const QString& text) { d_->view->DrawText(pos, text); }

void OGLViewWidget::drawText(const QVector3D& world, const QString& text) {
  d_->view->DrawText(TPoint3D{world.x(), world.y(), world.z()}, text);
}

bool OGLViewWidget::showFrameRate() const { return d_->show_frame_rate; }

void OGLViewWidget::setShowFrameRate(bool value) {
  if (value == d_->show_frame_rate) return;
  d_->show_frame_rate = value;
  d_->frame_times.clear();
  d_->announcer.Announce(TViewPart::Setting, "ShowFrameRate");
  update();
}

void OGLViewWidgetPrivate::CountFrame() {
  if (!show_frame_rate) return;
  if (!frame_clock.isValid()) frame_clock.start();
  const qint64 now = frame_clock.elapsed();
  frame_times.push_back(now);
  std::erase_if(frame_times, [&](qint64 t) { return now - t > 1000; });
}

void OGLViewWidgetPrivate::DrawFrameRate() {
  if (!show_frame_rate) return;
  // The frames swapped in the last second: the rate the display keeps up.
  const QString text = QString("%1 fps").arg(frame_times.size());
  glPushAttrib(GL_CURRENT_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  view->DrawText(QPointF(4.0, 4.0), text);
  glPopAttrib();
}
