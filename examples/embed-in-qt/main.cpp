// A plain Qt program that puts an OpenGL view and its camera into its own
// window: a QMainWindow whose layout holds the view next to ordinary widgets.
//
//   embed-in-qt            show the window until it is closed
//   embed-in-qt --check    quit after the first frame; print the colours of the
//                          view's frame at its centre and corner, and exit with
//                          0 only when they are the scene's and the background's
//                          (1 also when no frame comes within 20 seconds)
#include <GL/gl.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "platform/forms/DisplayCheck.h"

namespace {

constexpr TColor kBackground = 0x402000;   // dark blue: red is the low byte
constexpr QRgb kBackgroundRgb = 0x002040;  // as 0xRRGGBB
constexpr QRgb kQuadRgb = 0xff8000;

// The program's scene: one orange square, two units wide, at the origin.
class Scene {
 public:
  explicit Scene(bool check) : check_(check) {}

  void Paint(TObject* sender) {
    glColor3ub(0xff, 0x80, 0x00);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    // The first frame came: check one of our own, one turn later, outside this one.
    if (check_ && !checking_) {
      checking_ = true;
      auto* view = static_cast<TOGLView*>(sender);
      QTimer::singleShot(0, [view] { QCoreApplication::exit(CheckFrame(*view)); });
    }
  }

 private:
  static int CheckFrame(TOGLView& view) {
    const QImage frame = view.CaptureFrame();
    if (frame.isNull()) return std::fprintf(stderr, "embed-in-qt: no frame\n"), 1;
    const QRgb c = frame.pixel(frame.rect().center()) & RGB_MASK;
    const QRgb k = frame.pixel(2, 2) & RGB_MASK;
    std::printf("centre %02x%02x%02x corner %02x%02x%02x\n", qRed(c), qGreen(c), qBlue(c), qRed(k), qGreen(k),
                qBlue(k));
    return c == kQuadRgb && k == kBackgroundRgb ? 0 : 1;
  }

  bool check_;
  bool checking_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("embed-in-qt")) return 1;
  QApplication app(argc, argv);
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;

  QMainWindow window;
  window.setWindowTitle("OpenGL view in a Qt window");
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(new QLabel("An orange square, five units in front of the camera:"));
  window.setCentralWidget(central);
  window.resize(480, 360);

  // Declared after the window, so destroyed before it: the view takes its own
  // widget down while the layout still holds it.
  Scene scene(check);
  TComponent components(nullptr);  // owns the camera and the view
  auto* camera = new TOGLCamera(&components);
  camera->Position()->PutZ(5.0f);
  auto* view = new TOGLView(&components);
  view->SetParentWidget(central);  // its window is made inside our widget
  view->SetBackgroundColor(kBackground);
  view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
  view->SetCamera(camera);
  layout->addWidget(view->Handle(), 1);  // Handle(): the view's own widget

  if (check) {
    // A view that cannot draw (no GL context) never calls OnPaint.
    QTimer::singleShot(20000, [] {
      std::fprintf(stderr, "embed-in-qt: no frame drawn\n");
      QCoreApplication::exit(1);
    });
  }
  window.show();
  return app.exec();
}
