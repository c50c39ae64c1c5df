// A scene that turns with the view's animation: a coloured square spinning
// about the vertical axis at a quarter turn a second, one frame per display
// refresh. Space starts and stops it.
//
//   spinning            show the window until it is closed
//   spinning --check    exit with 0 only when the square turns while the view
//                       animates, Space stops the frames and Space again
//                       starts them (1 otherwise, also when no frame comes)
//   spinning --keys     the same with Space pressed by someone else: prints
//                       "ready X Y" (a point on the view, in screen
//                       coordinates) once it turns, then waits for the keys
#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <functional>

#include "components/OGLViewWidget.h"
#include "platform/forms/DisplayCheck.h"

namespace {

constexpr float kDegreesPerSecond = 90.0f;

// The square and its angle, which moves on with the time between frames
// while the view animates (so it turns at the same speed at any refresh rate).
class Spinner : public QObject {
 public:
  explicit Spinner(OGLViewWidget& view) : view_(view) {
    connect(&view, &OGLViewWidget::paintScene, this, [this] { Draw(); });
    connect(&view, &OGLViewWidget::frameSwapped, this, [this] { Advance(); });
  }

  float angle = 0.0f;

  void Toggle() {
    view_.setAnimating(!view_.animating());
    since_last_.invalidate();
  }

 protected:
  // Space anywhere in the program: the view's own window takes the keys.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->isAutoRepeat()) return false;
    Toggle();
    return true;
  }

 private:
  void Advance() {
    if (!view_.animating()) return;
    if (since_last_.isValid()) angle += kDegreesPerSecond * float(since_last_.nsecsElapsed()) * 1e-9f;
    since_last_.start();
  }

  void Draw() const {
    glDisable(GL_CULL_FACE);
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glColor3f(1.0f, 0.5f, 0.0f);
    glVertex3f(-0.6f, -0.6f, 0.0f);
    glVertex3f(0.6f, -0.6f, 0.0f);
    glColor3f(0.2f, 0.4f, 1.0f);
    glVertex3f(0.6f, 0.6f, 0.0f);
    glVertex3f(-0.6f, 0.6f, 0.0f);
    glEnd();
  }

  OGLViewWidget& view_;
  QElapsedTimer since_last_;
};

// Runs the event loop until `done` or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  return done();
}

void PressSpace(QWidget& window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(window.windowHandle(), &press);
}

int Check(QMainWindow& window, OGLViewWidget& view, Spinner& spinner) {
  int frames = 0;
  QObject::connect(&view, &OGLViewWidget::frameSwapped, [&] { ++frames; });
  auto fail = [](const char* why) {
    std::fprintf(stderr, "spinning: %s\n", why);
    return 1;
  };
  if (!WaitFor([&] { return frames >= 10; }, 20000)) return fail("the animation draws no frames");
  const float first_angle = spinner.angle;
  const QImage first = view.grabFrame();
  if (!WaitFor([&] { return frames >= 30; }, 20000)) return fail("the animation stopped by itself");
  const QImage later = view.grabFrame();
  std::printf("angle %.1f then %.1f degrees after %d frames\n", double(first_angle), double(spinner.angle), frames);
  if (!(spinner.angle > first_angle) || first == later) return fail("the square does not turn");

  PressSpace(window);
  if (view.animating()) return fail("Space does not stop the animation");
  WaitFor([] { return false; }, 100);
  const int stopped = frames;
  const float stopped_angle = spinner.angle;
  WaitFor([] { return false; }, 300);
  if (frames != stopped || spinner.angle != stopped_angle) return fail("frames after Space stopped the animation");

  PressSpace(window);
  if (!WaitFor([&] { return frames >= stopped + 5; }, 20000)) return fail("Space does not start it again");
  std::printf("stopped at %d frames, going again: %d\n", stopped, frames);
  return 0;
}

// The keys come from outside (the window system): each toggle is reported
// and checked as it happens.
int CheckKeys(OGLViewWidget& view) {
  int frames = 0;
  QObject::connect(&view, &OGLViewWidget::frameSwapped, [&] { ++frames; });
  if (!WaitFor([&] { return frames >= 10; }, 20000)) return std::fprintf(stderr, "spinning: no frames\n"), 1;
  const QPoint centre = view.mapToGlobal(view.rect().center());
  std::printf("ready %d %d\n", centre.x(), centre.y());
  std::fflush(stdout);
  if (!WaitFor([&] { return !view.animating(); }, 20000)) return std::fprintf(stderr, "spinning: no Space\n"), 1;
  WaitFor([] { return false; }, 100);
  const int stopped = frames;
  WaitFor([] { return false; }, 300);
  if (frames != stopped) return std::fprintf(stderr, "spinning: frames after Space\n"), 1;
  std::printf("stopped\n");
  std::fflush(stdout);
  if (!WaitFor([&] { return view.animating() && frames >= stopped + 5; }, 20000))
    return std::fprintf(stderr, "spinning: Space again does not start it\n"), 1;
  std::printf("started\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("spinning")) return 1;
  QApplication app(argc, argv);
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  const bool keys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;

  QMainWindow window;
  auto* view = new OGLViewWidget;
  view->setBackgroundColor(QColor(0, 32, 64));
  Spinner spinner(*view);
  app.installEventFilter(&spinner);
  window.setCentralWidget(view);
  window.setWindowTitle("Spinning: Space starts and stops");
  window.resize(400, 300);
  window.show();
  view->setAnimating(true);

  if (check) {
    QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(Check(window, *view, spinner)); });
  } else if (keys) {
    QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(CheckKeys(*view)); });
  }
  return app.exec();
}
