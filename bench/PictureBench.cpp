// Pictures from the widget: renderImage of the demonstration's scene at 4096
// and 16384 pixels square against as many frames of the widget on screen as
// the picture has tiles. The sides alternate, picture and frames, and the
// median of each round's ratio is printed at the end.
//
// With QT_QPA_PLATFORM unset it draws with no display (Qt's offscreen
// platform, surfaceless EGL); on a server, set QT_QPA_PLATFORM=xcb or wayland.
//   tests/support/with-xvfb env QT_QPA_PLATFORM=xcb build/release/bench/picture_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/DemoScene.h"
#include "bench/Median.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"

namespace {

using Clock = std::chrono::steady_clock;

// The demonstration's window and scene, shown.
OGLViewWidget& Widget() {
  static OGLViewWidget* widget = [] {
    auto* w = new OGLViewWidget;
    w->resize(kDemoViewWidth, kDemoViewHeight);
    w->setSwapInterval(0);
    w->setBackgroundColor(QColor(0, 128, 128));
    w->setCameraPosition(QVector3D(0.0f, 0.2f, 10.0f));
    w->setViewFar(1000.0f);
    QObject::connect(w, &OGLViewWidget::paintScene, [] { DrawDemoTriangles(); });
    w->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    return w;
  }();
  return *widget;
}

// As the figures count them: tiles of 4096 at most.
int TilesOf(int side) {
  const int per_side = (side + 4095) / 4096;
  return per_side * per_side;
}

double RenderPicture(int side) {
  const Clock::time_point start = Clock::now();
  const QImage picture = Widget().renderImage(QSize(side, side));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (picture.isNull()) {
    std::fprintf(stderr, "picture_bench: no picture of %dx%d\n", side, side);
    std::exit(1);
  }
  return seconds;
}

// Frames drawn and swapped as a repaint draws them.
double DrawScreenFrames(int frames) {
  TOGLView& view = *Widget().view();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) view.RenderFrame();
  // Finished as a picture is, whose pixels are read back: a surfaceless swap waits for nothing.
  Widget().makeCurrent();
  glFinish();
  Widget().doneCurrent();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RenderImage(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) state.SetIterationTime(RenderPicture(side));
  state.counters["tiles"] = TilesOf(side);
}
BENCHMARK(BM_RenderImage)->Arg(4096)->Arg(16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScreenFrames(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) state.SetIterationTime(DrawScreenFrames(TilesOf(side)));
  state.counters["frames"] = TilesOf(side);
}
BENCHMARK(BM_ScreenFrames)->Arg(4096)->Arg(16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  benchmark::RunSpecifiedBenchmarks();

  // Side by side: picture, frames, picture, frames...
  constexpr int kRounds = 5;
  for (const int side : {4096, 16384}) {
    std::vector<double> picture, frames, ratio;
    for (int round = 0; round < kRounds; ++round) {
      picture.push_back(RenderPicture(side));
      frames.push_back(DrawScreenFrames(TilesOf(side)));
      ratio.push_back(picture.back() / frames.back());
    }
    std::printf("%dx%d: picture %.1f ms, %d screen frames %.1f ms, median ratio picture / frames %.1f\n", side, side,
                Median(picture) * 1e3, TilesOf(side), Median(frames) * 1e3, Median(ratio));
  }
  delete &Widget();
  benchmark::Shutdown();
  return 0;
}
