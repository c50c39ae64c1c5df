// Animation paced by the display, side by side with Qt's own QOpenGLWindow
// animating the same frame (swap interval 1, update() on every
// frameSwapped, as Qt's documentation recommends), alternating A B A B in one
// run: frames per second, the spread of the frame intervals, the process's
// CPU time per second; and the widget shown but idle.
//
//   tests/support/with-xvfb build/release/bench/animation_bench [seconds per run] [rounds]
//   tests/support/with-weston build/release/bench/animation_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/BaselineGLWindow.h"
#include "bench/DemoScene.h"
#include "bench/Median.h"
#include "components/OGLViewWidget.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TRun {
  double fps = 0;
  double median_ms = 0;     // the interval the platform delivers
  double within_2ms = 0;    // share of intervals within 2 ms of it
  double cpu_ms_per_s = 0;  // the process's CPU time per second of wall time
};

// Counts frames from `frame_signal` for `seconds` after a warm-up.
class TFrameLog {
 public:
  std::vector<qint64> stamps;  // ns
  QElapsedTimer clock;
  void Note() { stamps.push_back(clock.nsecsElapsed()); }
};

TRun Measure(const std::function<void()>& start, const std::function<void()>& stop, TFrameLog& log, double seconds) {
  start();
  QTest::qWait(300);  // warm-up: the first frames and the pacing's choice
  log.stamps.clear();
  log.clock.start();
  const double cpu0 = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  // Waits in the event loop, as a program does: no polling of our own.
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  const double elapsed = double(wall.nsecsElapsed()) * 1e-9;
  const double cpu = CpuSeconds() - cpu0;
  stop();
  TRun run;
  // Over whole intervals, from the first frame counted to the last.
  const std::size_t n = log.stamps.size();
  run.fps = n > 1 ? double(n - 1) * 1e9 / double(log.stamps.back() - log.stamps.front()) : 0.0;
  run.cpu_ms_per_s = cpu * 1000.0 / elapsed;
  std::vector<double> intervals;
  for (std::size_t i = 1; i < log.stamps.size(); ++i)
    intervals.push_back(double(log.stamps[i] - log.stamps[i - 1]) * 1e-6);
  if (!intervals.empty()) {
    run.median_ms = Median(intervals);
    const auto near = std::count_if(intervals.begin(), intervals.end(),
                                    [&](double i) { return std::abs(i - run.median_ms) <= 2.0; });
    run.within_2ms = double(near) / double(intervals.size());
  }
  return run;
}

// Qt's own GL window, redrawing on every frameSwapped.
class TAnimatedGLWindow : public TBaselineGLWindow {
 public:
  TAnimatedGLWindow() {
    QSurfaceFormat f = DemoViewFormat();
    f.setSwapInterval(1);
    setFormat(f);
  }
};

void Print(const char* name, const std::vector<TRun>& runs) {
  std::vector<double> fps, median, within, cpu;
  for (const TRun& r : runs) {
    fps.push_back(r.fps);
    median.push_back(r.median_ms);
    within.push_back(r.within_2ms);
    cpu.push_back(r.cpu_ms_per_s);
  }
  std::printf("%-28s fps %7.1f   interval %6.2f ms   within ±2 ms %5.1f %%   CPU %6.1f ms/s   (runs:", name,
              Median(fps), Median(median), Median(within) * 100.0, Median(cpu));
  for (const TRun& r : runs) std::printf(" %.1f", r.fps);
  std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

  TFrameLog widget_log;
  OGLViewWidget widget;
  widget.resize(kDemoViewWidth, kDemoViewHeight);
  widget.setBackgroundColor(QColor(0, 128, 128));
  widget.setCameraZ(10.0f);
  widget.setViewFar(1000.0f);
  QObject::connect(&widget, &OGLViewWidget::paintScene, [] { DrawDemoTriangles(); });
  QObject::connect(&widget, &OGLViewWidget::frameSwapped, [&] { widget_log.Note(); });
  widget.show();
  QTest::qWait(300);

  TFrameLog window_log;
  TAnimatedGLWindow window;
  bool window_animating = false;
  QObject::connect(&window, &QOpenGLWindow::frameSwapped, [&] {
    window_log.Note();
    if (window_animating) window.update();
  });
  window.show();
  QTest::qWait(300);

  std::vector<TRun> widget_runs, window_runs, idle_runs;
  for (int round = 0; round < rounds; ++round) {
    widget_runs.push_back(Measure([&] { widget.setAnimating(true); }, [&] { widget.setAnimating(false); }, widget_log,
                                  seconds));
    window_runs.push_back(Measure(
        [&] {
          window_animating = true;
          window.update();
        },
        [&] { window_animating = false; }, window_log, seconds));
    idle_runs.push_back(Measure([] {}, [] {}, widget_log, seconds));
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  std::printf("platform %s, refresh %.1f Hz, %.1f s a run, %d rounds, medians\n",
              qPrintable(QGuiApplication::platformName()), screen ? screen->refreshRate() : 0.0, seconds, rounds);
  Print("OGLViewWidget animating", widget_runs);
  Print("QOpenGLWindow animating", window_runs);
  Print("OGLViewWidget idle", idle_runs);
  // Round by round, the widget over the QOpenGLWindow that ran right after it.
  std::vector<double> fps_ratio, cpu_ratio;
  for (int round = 0; round < rounds; ++round) {
    fps_ratio.push_back(widget_runs[round].fps / window_runs[round].fps);
    cpu_ratio.push_back(widget_runs[round].cpu_ms_per_s / window_runs[round].cpu_ms_per_s);
  }
  std::printf("median ratio widget / QOpenGLWindow: fps %.3f, CPU %.3f\n", Median(fps_ratio), Median(cpu_ratio));
  return 0;
}
