// Drives examples/viewer, built against the installed package, with real
// input on this test's Xvfb: the status bar names what is under the pointer,
// a drag turns and the wheel zooms the scene, Home brings the first picture back.
//   viewer-test VIEWER
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

bool Xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  return p.waitForFinished(20000) && p.exitCode() == 0;
}

class Viewer {
 public:
  explicit Viewer(const QString& path) {
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(path, {"--trace"});
  }
  ~Viewer() {
    program_.kill();
    program_.waitForFinished(5000);
  }

  // The next line the viewer prints that starts with `prefix`, or "" after a while.
  QString Line(const QString& prefix) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
      while (program_.canReadLine()) {
        const QString line = QString::fromUtf8(program_.readLine()).trimmed();
        if (line.startsWith(prefix)) return line;
      }
      program_.waitForReadyRead(100);
    }
    return {};
  }
  // The last status line printed by now (waiting a little for it).
  QString LastStatus() {
    QString last;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) {
      program_.waitForReadyRead(100);
      while (program_.canReadLine()) {
        const QString line = QString::fromUtf8(program_.readLine()).trimmed();
        if (line.startsWith("status: ")) last = line;
      }
    }
    return last;
  }

 private:
  QProcess program_;
};

QImage Grab(const QRect& r) {
  return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

// The view's picture once it has stopped changing.
QImage Settled(const QRect& r) {
  QImage last = Grab(r);
  for (int i = 0; i < 100; ++i) {
    QThread::msleep(60);
    QImage now = Grab(r);
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

QStringList Move(QPoint p) { return {"mousemove", QString::number(p.x()), QString::number(p.y())}; }

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: viewer-test VIEWER\n");
    return 2;
  }
  Viewer viewer(argv[1]);
  const QStringList where = viewer.Line("view: ").split(' ');
  if (where.size() != 5) {
    std::fprintf(stderr, "viewer-test: the viewer showed no view\n");
    return 1;
  }
  const QRect view(where[1].toInt(), where[2].toInt(), where[3].toInt(), where[4].toInt());
  const QPoint centre = view.center();
  Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Viewer$", "windowfocus", "--sync"});

  const QImage first = Settled(view);
  Xdotool(Move(centre));
  const QString on_cube = viewer.LastStatus();
  Check(on_cube.startsWith("status: cube at ("), qPrintable("the cube is named under the pointer: " + on_cube));
  Xdotool(Move(view.topLeft() + QPoint(4, 4)));
  Check(viewer.LastStatus() == "status: nothing under the cursor", "nothing is named on the background");

  Xdotool(Move(centre + QPoint(-60, 0)) << "mousedown"
                                        << "1" << Move(centre + QPoint(-20, 10)) << Move(centre + QPoint(40, 30))
                                        << "mouseup"
                                        << "1");
  const QImage turned = Settled(view);
  Check(turned != first, "a drag turns the scene");
  Xdotool(Move(centre) << "click"
                       << "--repeat"
                       << "3"
                       << "4");
  const QImage zoomed = Settled(view);
  Check(zoomed != turned, "the wheel zooms");
  Check(viewer.LastStatus().startsWith("status: cube at ("), "the cube is still under the pointer");
  Xdotool({"key", "Home"});
  Check(Settled(view) == first, "Home brings the first picture back, pixel for pixel");
  return failures == 0 ? 0 : 1;
}
