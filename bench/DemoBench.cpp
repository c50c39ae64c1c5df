// Benchmarks of the demonstration: how long the real program takes from start
// to its first frame and how much memory it peaks at, next to the bare
// baseline program; and a burst of 1000 position changes of a bar within one
// turn of the event loop, which must give a single frame.
//
// Run on an X server (tests/support/with-xvfb bench/demo_bench).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>

#include "bench/PeakMemory.h"
#include "components/OGLView.h"
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"

namespace {

bool ScreenPixelIs(QPoint at, QRgb colour) {
  const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
  return !img.isNull() && (img.pixel(0, 0) & 0xFFFFFF) == (colour & 0xFFFFFF);
}

// Starts `program` and waits until the screen shows `colour` at `at`, which
// only its first frame puts there. Reports the time and the peak memory.
void StartToFirstFrame(benchmark::State& state, const char* program, QPoint at, QRgb colour) {
  long peak = 0;
  for (auto _ : state) {
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    if (!p.waitForStarted(10000)) {
      state.SkipWithError("the program did not start");
      return;
    }
    while (!ScreenPixelIs(at, colour) && timer.elapsed() < 20000) QThread::usleep(200);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    peak = std::max(peak, PeakKiB(p.processId()));
    p.kill();
    p.waitForFinished(5000);
    // The next start must not see this run's pixels.
    while (ScreenPixelIs(at, colour)) QThread::usleep(200);
  }
  state.counters["peak_KiB"] = static_cast<double>(peak);
}

// The view's top left pixel, on the window the program places at (150, 124).
void BM_TervaloStartToFirstFrame(benchmark::State& state) {
  StartToFirstFrame(state, TERVALO_PATH, QPoint(150 + 8 + 2, 124 + 2), qRgb(0, 128, 128));
}
BENCHMARK(BM_TervaloStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BaselineStartToFirstFrame(benchmark::State& state) {
  StartToFirstFrame(state, BASELINE_PATH, BASELINE_PROBE, BASELINE_COLOUR);
}
BENCHMARK(BM_BaselineStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Counts the view's frames.
struct FrameCounter {
  TForm1* form;
  int frames = 0;
  void Paint(TObject* sender) {
    form->Tela3DPaint(sender);
    ++frames;
  }
};

void BM_BurstOf1000PositionChangesGivesOneFrame(benchmark::State& state) {
  TApplication app;
  app.Initialize();
  TForm1* form = nullptr;
  app.CreateForm(form);
  form->Show();
  if (!QTest::qWaitForWindowExposed(form->Widget())) {
    state.SkipWithError("the window was not exposed");
    return;
  }
  FrameCounter counter{form};
  form->Tela3D->SetOnPaint(TNotifyEvent::Bind<&FrameCounter::Paint>(&counter));
  QTest::qWait(100);  // the first frames of showing the window
  int bursts = 0;
  int frames = 0;
  for (auto _ : state) {
    const int before = counter.frames;
    // Within one turn: every write is a change and requests a repaint.
    for (int i = 0; i < 1000; ++i) form->DeslocX->SetPosition(i % 2 == 0 ? 5 : -5);
    form->DeslocX->SetPosition(bursts % 2 == 0 ? 3 : -3);
    while (counter.frames == before) QCoreApplication::processEvents(QEventLoop::AllEvents);
    frames += counter.frames - before;
    ++bursts;
  }
  state.counters["frames_per_burst"] = static_cast<double>(frames) / bursts;
  if (form->LblDeslocX->Caption() != (bursts % 2 == 1 ? "DeslocX = 3" : "DeslocX = -3"))
    state.SkipWithError("the label does not show the final position");
}
BENCHMARK(BM_BurstOf1000PositionChangesGivesOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
