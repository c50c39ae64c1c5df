// A camera glide's frame pacing beside the widget's own animation, on the
// same widget and scene, alternating A B A B in one run: frames per second,
// the median interval and the share of intervals within 2 ms of it. A glide
// should be paced as the animation is: one frame per display refresh.
//
//   tests/support/with-xvfb build/release/bench/glide_bench [milliseconds per glide] [rounds]
//   tests/support/with-weston build/release/bench/glide_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/DemoScene.h"
#include "bench/Median.h"
#include "components/OGLViewWidget.h"

namespace {

struct TRun {
  double fps = 0;
  double median_ms = 0;
  double within_2ms = 0;
};

TRun Summary(const std::vector<qint64>& stamps) {
  TRun run;
  if (stamps.size() < 2) return run;
  run.fps = double(stamps.size() - 1) * 1e9 / double(stamps.back() - stamps.front());
  std::vector<double> intervals;
  for (std::size_t i = 1; i < stamps.size(); ++i) intervals.push_back(double(stamps[i] - stamps[i - 1]) * 1e-6);
  run.median_ms = Median(intervals);
  const auto near = std::count_if(intervals.begin(), intervals.end(),
                                  [&](double i) { return std::abs(i - run.median_ms) <= 2.0; });
  run.within_2ms = double(near) / double(intervals.size());
  return run;
}

void Print(const char* name, const std::vector<TRun>& runs) {
  std::vector<double> fps, median, within;
  for (const TRun& r : runs) {
    fps.push_back(r.fps);
    median.push_back(r.median_ms);
    within.push_back(r.within_2ms);
  }
  std::printf("%-26s fps %7.1f   interval %6.2f ms   within ±2 ms %5.1f %%   (runs:", name, Median(fps),
              Median(median), Median(within) * 100.0);
  for (const TRun& r : runs) std::printf(" %.1f", r.fps);
  std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int glide_ms = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

  OGLViewWidget widget;
  widget.resize(kDemoViewWidth, kDemoViewHeight);
  widget.setBackgroundColor(QColor(0, 128, 128));
  widget.setCameraZ(10.0f);
  widget.setViewFar(1000.0f);
  widget.setNavigation(OGLViewWidget::Orbit);
  widget.setTransitionDuration(glide_ms);
  QObject::connect(&widget, &OGLViewWidget::paintScene, [] { DrawDemoTriangles(); });
  std::vector<qint64> stamps;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&widget, &OGLViewWidget::frameSwapped, [&] { stamps.push_back(clock.nsecsElapsed()); });
  widget.show();
  QTest::qWait(300);

  std::vector<TRun> glide_runs, animation_runs;
  std::vector<double> ratio;
  for (int round = 0; round < rounds; ++round) {
    // A: one glide, front to right or back, from its first frame to its last.
    stamps.clear();
    widget.setStandardView(round % 2 ? OGLViewWidget::FrontView : OGLViewWidget::RightView);
    QTest::qWait(glide_ms + 200);
    glide_runs.push_back(Summary(stamps));
    // B: the widget's own animation for as long.
    widget.setAnimating(true);
    QTest::qWait(200);  // its first frames and the pacing's choice
    stamps.clear();
    QTest::qWait(glide_ms);
    widget.setAnimating(false);
    animation_runs.push_back(Summary(stamps));
    ratio.push_back(glide_runs.back().fps / animation_runs.back().fps);
    QTest::qWait(100);
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  std::printf("platform %s, refresh %.1f Hz, glides of %d ms, %d rounds, medians\n",
              qPrintable(QGuiApplication::platformName()), screen ? screen->refreshRate() : 0.0, glide_ms, rounds);
  Print("glide", glide_runs);
  Print("animating", animation_runs);
  std::printf("median ratio glide / animating: fps %.3f\n", Median(ratio));
  return 0;
}
