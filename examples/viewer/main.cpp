// A small viewer: a scene of named objects that the mouse turns, pans and
// zooms, and a status bar that names the object and the world point under
// the cursor. A toolbar fits the scene, gives the standard views, switches
// the projection and undoes or redoes the camera's moves; Help > Keys lists
// the mouse and keyboard bindings.
//
//   viewer            show the window until it is closed
//   viewer --trace    also print where the view is on the screen once it
//                     shows, and each new status line, on standard output
#include <GL/gl.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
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

// The bindings, as Help > Keys shows them.
constexpr const char* kKeys =
    "Left drag: turn about the target\n"
    "Middle drag, Shift + left drag: pan\n"
    "Wheel, pinch: zoom (toward the cursor)\n"
    "Left double click: recentre on the point\n"
    "Arrows: turn; + and -: zoom; Home: back to the start\n"
    "Number pad 1, 3, 7: front, right, top view (Ctrl: back, left, bottom)\n"
    "Number pad 5: perspective or orthographic\n"
    "F: fit the scene; Ctrl+Z, Ctrl+Shift+Z: undo, redo the camera's moves\n"
    "Touchpad rotate: turn; two-finger pan: pan; two-finger double tap: fit";

// The toolbar of camera moves, and the help menu.
void AddMoves(QMainWindow& window, OGLViewWidget& view) {
  QToolBar* bar = window.addToolBar("Camera");
  bar->setFocusPolicy(Qt::NoFocus);
  const auto add = [&](const QString& text, const QKeySequence& keys, auto slot) {
    QAction* action = bar->addAction(text, &view, slot);
    action->setShortcut(keys);
    return action;
  };
  add("Fit", QKeySequence(Qt::Key_F), &OGLViewWidget::showEntireScene);
  struct Standard {
    const char* text;
    OGLViewWidget::StandardView view;
  };
  for (const Standard s : {Standard{"Front", OGLViewWidget::FrontView}, {"Back", OGLViewWidget::BackView},
                           {"Left", OGLViewWidget::LeftView}, {"Right", OGLViewWidget::RightView},
                           {"Top", OGLViewWidget::TopView}, {"Bottom", OGLViewWidget::BottomView},
                           {"Iso", OGLViewWidget::IsometricView}})
    bar->addAction(s.text, &view, [&view, s] { view.setStandardView(s.view); });
  QAction* ortho = bar->addAction("Ortho");
  ortho->setCheckable(true);
  QObject::connect(ortho, &QAction::toggled, &view, [&view](bool on) {
    view.setProjection(on ? OGLViewWidget::Orthographic : OGLViewWidget::Perspective);
  });
  QObject::connect(&view, &OGLViewWidget::projectionChanged, ortho,
                   [ortho](OGLViewWidget::Projection p) { ortho->setChecked(p == OGLViewWidget::Orthographic); });
  QAction* undo = add("Undo", QKeySequence::Undo, &OGLViewWidget::undoView);
  QAction* redo = add("Redo", QKeySequence::Redo, &OGLViewWidget::redoView);
  undo->setEnabled(false);
  redo->setEnabled(false);
  QObject::connect(&view, &OGLViewWidget::canUndoViewChanged, undo, &QAction::setEnabled);
  QObject::connect(&view, &OGLViewWidget::canRedoViewChanged, redo, &QAction::setEnabled);
  for (QWidget* button : bar->findChildren<QWidget*>()) button->setFocusPolicy(Qt::NoFocus);
  QMenu* help = window.menuBar()->addMenu("&Help");
  help->addAction("&Keys", &window, [&window] { QMessageBox::information(&window, "Keys", kKeys); });
}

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
  // The scene's bounding sphere, for the fit; the wheel zooms where it points.
  view->setSceneRadius(2.6f);
  view->setZoomToCursor(true);
  window.setCentralWidget(view);
  AddMoves(window, *view);
  view->setFocus();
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
