#include "tools/oglview/Fit.h"

#include <algorithm>
#include <cmath>

#include "components/OGLViewWidget.h"

void FitModels(OGLViewWidget& widget) {
  const float radius = widget.modelsRadius();
  if (widget.modelCount() == 0) return;
  // A model of one point still gets a camera in front of it.
  const float r = radius > 0.0f ? radius : 1.0f;
  const double vertical = widget.viewAngle() * M_PI / 180.0;
  const double aspect = widget.height() > 0 ? double(widget.width()) / widget.height() : 1.0;
  const double horizontal = 2.0 * std::atan(std::tan(vertical / 2.0) * aspect);
  const double half = std::min(vertical, horizontal) / 2.0;
  // A little room around it.
  const float distance = static_cast<float>(1.05 * r / std::sin(half));
  const QVector3D centre = widget.modelsCenter();
  widget.setCameraRotation(QVector3D());
  widget.setViewFar(distance + 4.0f * r);
  widget.setViewNear(std::max(distance - 2.0f * r, distance * 1e-3f));
  widget.setCameraPosition(centre + QVector3D(0.0f, 0.0f, distance));
  widget.setNavigationTarget(centre);
}
