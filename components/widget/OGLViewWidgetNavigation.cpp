// The widget's navigation and picking: the Qt face of its TOGLNavigation and
// of the view's picking.
#include "components/widget/OGLViewWidgetPrivate.h"

static_assert(int(OGLViewWidget::NoNavigation) == 0 && int(OGLViewWidget::Orbit) == 1);

OGLViewWidget::Navigation OGLViewWidget::navigation() const { return d_->navigation.Enabled() ? Orbit : NoNavigation; }

void OGLViewWidget::setNavigation(Navigation value) {
  if (value != NoNavigation && value != Orbit) return;
  d_->navigation.SetEnabled(value == Orbit);
  d_->announcer.Announce(TViewPart::Setting, "Navigation");
}

QVector3D OGLViewWidget::navigationTarget() const {
  const TOGLPosition& t = *d_->navigation.Target();
  return QVector3D(t.X(), t.Y(), t.Z());
}

void OGLViewWidget::setNavigationTarget(const QVector3D& value) {
  // One copy, so that the target is aimed at and announced once.
  TOGLVector target;
  target.PutX(value.x());
  target.PutY(value.y());
  target.PutZ(value.z());
  d_->navigation.SetTarget(&target);
}

std::optional<QVector3D> OGLViewWidget::worldPointAt(QPoint pos) {
  if (d_->designing) return std::nullopt;
  const std::optional<TPoint3D> p = d_->view->WorldPointAt(pos.x(), pos.y());
  if (!p) return std::nullopt;
  return QVector3D(static_cast<float>(p->x), static_cast<float>(p->y), static_cast<float>(p->z));
}

QList<quint32> OGLViewWidget::objectAt(QPoint pos) {
  if (d_->designing) return {};
  const std::vector<std::uint32_t> names = d_->view->ObjectAt(pos.x(), pos.y());
  return QList<quint32>(names.begin(), names.end());
}
