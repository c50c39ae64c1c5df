// A picture with no widget and no display: a triangle with a label at its
// apex over the axis cross, saved at 3840 x 2400 to the file given (scene.png).
#include <GL/gl.h>

#include <QApplication>

#include "components/OGLOffscreenView.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("scene.png");
  OGLOffscreenView scene(QSize(640, 400));  // the "screen" pictures scale from
  scene.setProperty("backgroundColor", QColor(20, 30, 60));  // the widget's property names
  scene.setProperty("cameraZ", 3.0);
  scene.setProperty("coordinatesVisible", true);
  scene.setPaintCallback([&] {
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex3f(-0.5f, -0.5f, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0, 0.5f, 0);
    glEnd();
    glColor3f(1, 1, 1);
    scene.drawText(QVector3D(0, 0.5f, 0), "apex");
  });
  if (!scene.saveImage(out, QSize(3840, 2400))) {
    qWarning("%s", qPrintable(scene.errorString()));
    return 1;
  }
  return 0;
}
