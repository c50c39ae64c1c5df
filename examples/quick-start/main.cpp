// The README's quick start: a triangle drawn in a subclass, and a click that
// prints what it hit.
#include <GL/gl.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdio>

#include "components/OGLViewWidget.h"
#include "platform/forms/DisplayCheck.h"

class TriangleView : public OGLViewWidget {
 protected:
  // Inside every frame, with the context current and the camera applied.
  void drawScene() override {
    glLoadName(1);  // what objectAt() reports for what follows
    glColor3f(1.0f, 0.5f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glEnd();
  }

  void mousePressEvent(QMouseEvent* event) override {
    OGLViewWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const QList<quint32> names = objectAt(pos);
    const std::optional<QVector3D> point = worldPointAt(pos);
    if (names.isEmpty() || !point) {
      std::printf("nothing at (%d, %d)\n", pos.x(), pos.y());
    } else {
      std::printf("object %u at (%.2f, %.2f, %.2f)\n", names.first(), point->x(), point->y(), point->z());
    }
    std::fflush(stdout);
  }
};

int main(int argc, char** argv) {
  if (!CheckDisplay("quick-start")) return 1;  // one line instead of Qt's abort
  QApplication app(argc, argv);
  TriangleView view;
  view.setBackgroundColor(Qt::darkCyan);
  view.resize(480, 360);
  view.show();
  return app.exec();
}
