// The view against the bare baselines, in one run: frames per second of
// continuous RenderFrame for a 489 by 313 view with the demonstration's scene,
// of the plain QWindow baseline's frame loop and of a QOpenGLWindow's (alone,
// and inside a window container as the view is), the latency from a repaint
// request to the swapped frame, and the peak memory of each in a process of
// its own.
//
// Run on an X server or a Wayland compositor:
//   tests/support/with-xvfb build/release/bench/view_bench
//   tests/support/with-weston build/release/bench/view_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/BaselineGLWindow.h"
#include "bench/BaselineWindow.h"
#include "bench/DemoScene.h"
#include "bench/PeakMemory.h"
#include "components/OGLCam.h"
#include "components/OGLView.h"

namespace {

using Clock = std::chrono::steady_clock;

void PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A view that notes when its frames are swapped and how long they take.
class TTimedView : public TOGLView {
 public:
  using TOGLView::TOGLView;
  long frames = 0;
  Clock::time_point swapped;
  Clock::duration drawing{};
  void RenderFrame() override {
    const Clock::time_point start = Clock::now();
    TOGLView::RenderFrame();
    swapped = Clock::now();
    drawing = swapped - start;
    ++frames;
  }
};

struct Scene {
  void Paint(TObject*) { DrawDemoTriangles(); }
};

// The demonstration's view: its size, colours, camera and scene.
struct ViewRig {
  QWidget top;
  TWinControl host{nullptr};
  TOGLCamera camera{nullptr};
  Scene scene;
  TTimedView* view = nullptr;

  ViewRig() {
    top.move(0, 0);
    top.resize(kDemoViewWidth, kDemoViewHeight);
    top.show();
    host.SetParentWidget(&top);
    host.SetBounds(0, 0, kDemoViewWidth, kDemoViewHeight);
    camera.Position()->PutY(0.2f);
    camera.Position()->PutZ(10.0f);
    camera.SetViewFar(1000.0f);
    view = new TTimedView(&host);
    view->SetBounds(0, 0, kDemoViewWidth, kDemoViewHeight);
    // Unpaced, as the baselines: the figures measure drawing, not the display.
    view->SetSwapInterval(0);
    view->SetParent(&host);
    view->SetBackgroundColor(clTeal);
    view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
    view->SetCamera(&camera);
    PumpUntil([&] { return view->CanDrawNow() && view->frames > 0; });
  }
};

std::unique_ptr<ViewRig> g_view;
std::unique_ptr<TBaselineWindow> g_baseline;
double g_view_fps = 0;
double g_baseline_fps = 0;

ViewRig& View() {
  if (!g_view) g_view = std::make_unique<ViewRig>();
  return *g_view;
}

TBaselineWindow* Baseline() {
  if (!g_baseline) {
    g_baseline = std::make_unique<TBaselineWindow>();
    g_baseline->setPosition(0, kDemoViewHeight + 40);
    g_baseline->show();
    PumpUntil([] { return g_baseline->isExposed(); });
    if (!g_baseline->Initialise()) g_baseline.reset();
  }
  return g_baseline.get();
}

void BM_ViewRenderFrame(benchmark::State& state) {
  TTimedView& view = *View().view;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) view.RenderFrame();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  g_view_fps = static_cast<double>(state.iterations()) / seconds;
  state.counters["fps"] = g_view_fps;
}
BENCHMARK(BM_ViewRenderFrame)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BaselineFrame(benchmark::State& state) {
  TBaselineWindow* baseline = Baseline();
  if (!baseline) {
    state.SkipWithError("no GL context for the baseline");
    return;
  }
  const Clock::time_point start = Clock::now();
  for (auto _ : state) baseline->Frame();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  g_baseline_fps = static_cast<double>(state.iterations()) / seconds;
  state.counters["fps"] = g_baseline_fps;
}
BENCHMARK(BM_BaselineFrame)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A QOpenGLWindow of the view's size: a top-level window of its own, or
// inside a window container in a top-level widget, as the view's surface is.
struct GLWindowRig {
  std::unique_ptr<QWidget> top;
  TBaselineGLWindow* window = nullptr;
  std::unique_ptr<TBaselineGLWindow> own;

  explicit GLWindowRig(bool contained) {
    if (contained) {
      top = std::make_unique<QWidget>();
      top->resize(kDemoViewWidth, kDemoViewHeight);
      window = new TBaselineGLWindow();
      QWidget* container = QWidget::createWindowContainer(window, top.get());
      container->setGeometry(0, 0, kDemoViewWidth, kDemoViewHeight);
      top->show();
    } else {
      own = std::make_unique<TBaselineGLWindow>();
      window = own.get();
      window->show();
    }
    // A Wayland top-level takes no frame before the compositor has configured it.
    QWindow* shown = contained ? top->windowHandle() : window;
    PumpUntil([&] { return shown->isExposed() && window->handle(); });
    QApplication::processEvents();
  }
};

std::unique_ptr<GLWindowRig> g_gl_window[2];
double g_gl_window_fps[2] = {0, 0};

void BM_GLWindowFrame(benchmark::State& state) {
  const int contained = static_cast<int>(state.range(0));
  // One rig at a time on screen, so that neither draws beside the other.
  g_gl_window[1 - contained].reset();
  if (!g_gl_window[contained]) g_gl_window[contained] = std::make_unique<GLWindowRig>(contained != 0);
  TBaselineGLWindow& window = *g_gl_window[contained]->window;
  if (!window.Frame()) {
    state.SkipWithError("no GL context for the QOpenGLWindow");
    return;
  }
  const Clock::time_point start = Clock::now();
  for (auto _ : state) window.Frame();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  g_gl_window_fps[contained] = static_cast<double>(state.iterations()) / seconds;
  state.counters["fps"] = g_gl_window_fps[contained];
  state.SetLabel(contained ? "in a window container" : "top-level");
}
BENCHMARK(BM_GLWindowFrame)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// From InvalidateView to the end of the swap, through the event loop.
void BM_RepaintRequestToSwappedFrame(benchmark::State& state) {
  TTimedView& view = *View().view;
  double drawing = 0;
  for (auto _ : state) {
    const long before = view.frames;
    const Clock::time_point requested = Clock::now();
    view.InvalidateView();
    while (view.frames == before) QApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(view.swapped - requested).count());
    drawing += std::chrono::duration<double>(view.drawing).count();
  }
  state.counters["drawing_us"] = 1e6 * drawing / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RepaintRequestToSwappedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// "frames=N seconds=S peak_KiB=K" from a child process.
long ChildPeak(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  const qsizetype at = out.indexOf("peak_KiB=");
  return at < 0 ? -1 : out.mid(at + 9).trimmed().toLong();
}

// Each side alone in a process of its own, after 500 frames.
void BM_PeakMemory(benchmark::State& state) {
  long view_peak = -1;
  long baseline_peak = -1;
  for (auto _ : state) {
    view_peak = ChildPeak(QCoreApplication::applicationFilePath(), {"--view-frames", "500"});
    baseline_peak = ChildPeak(BASELINE_WINDOW_PATH, {"--frames", "500"});
  }
  if (view_peak < 0 || baseline_peak < 0) state.SkipWithError("a child process failed");
  state.counters["view_peak_KiB"] = static_cast<double>(view_peak);
  state.counters["baseline_peak_KiB"] = static_cast<double>(baseline_peak);
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child side of BM_PeakMemory.
int RunViewFrames(long frames) {
  ViewRig rig;
  for (long i = 0; i < frames; ++i) {
    rig.view->RenderFrame();
    QApplication::processEvents();
  }
  std::printf("frames=%ld peak_KiB=%ld\n", frames, PeakKiB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--view-frames") == 0) return RunViewFrames(std::stol(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_view_fps > 0 && g_baseline_fps > 0) {
    std::printf("view / baseline frames per second: %.0f / %.0f = %.3f\n", g_view_fps, g_baseline_fps,
                g_view_fps / g_baseline_fps);
  }
  for (const int contained : {0, 1}) {
    if (g_view_fps > 0 && g_gl_window_fps[contained] > 0) {
      std::printf("view / QOpenGLWindow (%s) frames per second: %.0f / %.0f = %.3f\n",
                  contained ? "in a window container" : "top-level", g_view_fps, g_gl_window_fps[contained],
                  g_view_fps / g_gl_window_fps[contained]);
    }
  }
  g_gl_window[0].reset();
  g_gl_window[1].reset();
  g_view.reset();
  g_baseline.reset();
  benchmark::Shutdown();
  return 0;
}
