// The OpenGL view as an ordinary Qt widget: the central widget of a main
// window, drawing an orange triangle in a slot connected to paintScene(), its
// camera distance bound to a slider.
//
//   qt-widget            show the window until it is closed
//   qt-widget --check    quit after the first frame; exit with 0 only when the
//                        frame shows the triangle on the background and moving
//                        the slider moved the camera (1 also when no frame
//                        comes within 20 seconds)
#include <GL/gl.h>

#include <QApplication>
#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "components/OGLViewWidget.h"
#include "platform/forms/DisplayCheck.h"

namespace {

void DrawTriangle() {
  glColor3f(1.0f, 0.5f, 0.0f);
  glBegin(GL_TRIANGLES);
  glVertex3f(-1.0f, -1.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  glVertex3f(0.0f, 1.0f, 0.0f);
  glEnd();
}

// The frame's centre is the triangle's, its corner the background's; the
// slider's end puts the camera 30 units away.
int Check(OGLViewWidget& view, QSlider& distance) {
  const QImage frame = view.grabFrame();
  if (frame.isNull()) {
    std::fprintf(stderr, "qt-widget: no frame\n");
    return 1;
  }
  const QRgb centre = frame.pixel(frame.width() / 2, frame.height() / 2 + 10) & RGB_MASK;
  const QRgb corner = frame.pixel(2, 2) & RGB_MASK;
  std::printf("centre %06x corner %06x\n", centre, corner);
  distance.setValue(distance.maximum());
  std::printf("cameraZ %g\n", double(view.cameraZ()));
  const bool ok = qRed(centre) == 255 && qBlue(centre) == 0 && corner == 0x008080 && view.cameraZ() == 30.0f;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("qt-widget")) return 1;
  QApplication app(argc, argv);
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;

  QMainWindow window;
  auto* view = new OGLViewWidget;
  view->setBackgroundColor(Qt::darkCyan);
  QObject::connect(view, &OGLViewWidget::paintScene, DrawTriangle);
  // The far plane is 10 by default; the slider's whole range stays in front of it.
  view->setViewFar(100);
  auto* distance = new QSlider(Qt::Horizontal);
  distance->setRange(3, 30);
  QObject::connect(distance, &QSlider::valueChanged, view, &OGLViewWidget::setCameraZ);
  distance->setValue(5);
  window.setCentralWidget(view);
  window.statusBar()->addWidget(distance, 1);
  window.setWindowTitle("OpenGL view as a Qt widget");
  window.resize(480, 360);

  if (check) {
    // paintScene comes inside the frame; look at the frame one turn later.
    QObject::connect(
        view, &OGLViewWidget::paintScene, &app,
        [&] { QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(Check(*view, *distance)); }); },
        Qt::SingleShotConnection);
    QTimer::singleShot(20000, &app, [] {
      std::fprintf(stderr, "qt-widget: no frame drawn\n");
      QCoreApplication::exit(1);
    });
  }
  window.show();
  return app.exec();
}
