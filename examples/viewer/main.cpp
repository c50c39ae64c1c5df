// A small viewer: a scene of named objects that the mouse turns, pans and
// zooms, and a status bar that names the object and the world point under
// the cursor.
//
//   viewer            show the window until it is closed
//   viewer --trace    also print where the view is on the screen once it
//                     shows, and each new status line, on standard output
#include <GL/gl.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <array>
#include <cstdio>
#include <cstring>

#include "components/OGLViewWidget.h"
#include "platform/forms/DisplayCheck.h"

namespace {

// The names the scene draws its objects with, and what the status bar calls them.
enum Name : quint32 { kCube = 1, kPyramid = 2, kPlate = 3 };

QString NameOf(const QList<quint32>& names) {
  if (names.isEmpty()) return {};
  switch (names.first()) {
    case kCube: return "cube";
    case kPyramid: return "pyramid";
    case kPlate: return "plate";
    default: return QString("object %1").arg(names.first());
  }
}

void Cube(float h) {
  static constexpr std::array<std::array<std::array<int, 3>, 4>, 6> kFaces{{
      {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
      {{{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
      {{{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
      {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
      {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
      {{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
  }};
  glBegin(GL_QUADS);
  float shade = 1.0f;
  for (const auto& face : kFaces) {
    glColor3f(0.9f * shade, 0.2f * shade, 0.2f * shade);
    shade -= 0.1f;
    for (const auto& v : face) glVertex3f(h * float(v[0]), h * float(v[1]), h * float(v[2]));
  }
  glEnd();
}

void Pyramid() {
  glBegin(GL_TRIANGLES);
  const float apex[3] = {1.8f, 0.8f, 0.0f};
  const float base[4][3] = {{1.3f, -0.5f, 0.5f}, {2.3f, -0.5f, 0.5f}, {2.3f, -0.5f, -0.5f}, {1.3f, -0.5f, -0.5f}};
  for (int i = 0; i < 4; ++i) {
    glColor3f(0.2f, 0.5f + 0.1f * float(i), 0.2f);
    glVertex3fv(apex);
    glVertex3fv(base[i]);
    glVertex3fv(base[(i + 1) % 4]);
  }
  glEnd();
}

void Plate() {
  glColor3f(0.3f, 0.3f, 0.8f);
  glBegin(GL_QUADS);
  glVertex3f(-2.5f, -0.5f, -1.5f);
  glVertex3f(-2.5f, -0.5f, 1.5f);
  glVertex3f(-1.0f, -0.5f, 1.5f);
  glVertex3f(-1.0f, -0.5f, -1.5f);
  glEnd();
}

void DrawScene() {
  glLoadName(kCube);
  Cube(0.5f);
  glLoadName(kPyramid);
  Pyramid();
  glLoadName(kPlate);
  Plate();
}

// The view, telling the status bar what is under the cursor as it moves.
class Viewer : public OGLViewWidget {
 public:
  Viewer(QLabel& status, bool trace) : status_(status), trace_(trace) { setMouseTracking(true); }

 protected:
  void drawScene() override { DrawScene(); }

  void mouseMoveEvent(QMouseEvent* event) override {
    OGLViewWidget::mouseMoveEvent(event);  // the navigation's turn and pan
    ShowUnder(event->position().toPoint());
  }

  void leaveEvent(QEvent* event) override {
    OGLViewWidget::leaveEvent(event);
    Show("");
  }

 private:
  void ShowUnder(QPoint pos) {
    const QString name = NameOf(objectAt(pos));
    const std::optional<QVector3D> p = worldPointAt(pos);
    if (name.isEmpty() && !p) {
      Show("nothing under the cursor");
      return;
    }
    QString line = name.isEmpty() ? QString("unnamed") : name;
    if (p) line += QString(" at (%1, %2, %3)").arg(p->x(), 0, 'f', 2).arg(p->y(), 0, 'f', 2).arg(p->z(), 0, 'f', 2);
    Show(line);
  }

  void Show(const QString& line) {
    if (line == status_.text()) return;
    status_.setText(line);
    if (trace_) {
      std::printf("status: %s\n", qPrintable(line));
      std::fflush(stdout);
    }
  }

  QLabel& status_;
  bool trace_;
};

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("viewer")) return 1;
  QApplication app(argc, argv);
  const bool trace = argc > 1 && std::strcmp(argv[1], "--trace") == 0;

  QMainWindow window;
  auto* status = new QLabel;
  auto* view = new Viewer(*status, trace);
  view->setBackgroundColor(QColor(32, 32, 48));
  view->setCameraPosition(QVector3D(0, 2, 6));
  view->setViewFar(100);
  // Aims the camera at the cube, in the middle of the scene.
  view->setNavigation(OGLViewWidget::Orbit);
  window.setCentralWidget(view);
  window.statusBar()->addWidget(status, 1);
  window.setWindowTitle("Viewer");
  window.resize(480, 360);
  window.show();
  if (trace) {
    QObject::connect(
        view, &OGLViewWidget::paintScene, &app,
        [view] {
          const QPoint origin = view->mapToGlobal(QPoint(0, 0));
          std::printf("view: %d %d %d %d\n", origin.x(), origin.y(), view->width(), view->height());
          std::fflush(stdout);
        },
        Qt::SingleShotConnection);
  }
  return app.exec();
}
