// Navigation: the latency from a mouse motion event to the swapped frame that
// shows its turn, side by side with a plain repaint request on the same view
// (alternating, median of each), and how many frames a drag of 1000 motion
// events makes per turn of the event loop.
//
// Run on an X server or a Wayland compositor:
//   tests/support/with-xvfb build/release/bench/navigation_bench
//   tests/support/with-weston build/release/bench/navigation_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/DemoScene.h"
#include "bench/Median.h"
#include "components/OGLCam.h"
#include "components/OGLNavigation.h"
#include "components/OGLView.h"

namespace {

using Clock = std::chrono::steady_clock;

class TTimedView : public TOGLView {
 public:
  using TOGLView::TOGLView;
  long frames = 0;
  Clock::time_point swapped;
  void RenderFrame() override {
    TOGLView::RenderFrame();
    swapped = Clock::now();
    ++frames;
  }
};

struct Scene {
  void Paint(TObject*) { DrawDemoTriangles(); }
};

// Motion with the left button held: the navigation turns the camera.
void PostMove(QWindow* window, int x) {
  const QPointF p(x, 150);
  QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseMove, p, window->mapToGlobal(p), Qt::NoButton,
                                                      Qt::LeftButton, Qt::NoModifier));
}

struct Rig {
  QWidget top;
  TWinControl host{nullptr};
  TOGLCamera camera{&host};
  TTimedView* view = nullptr;
  TOGLNavigation navigation{nullptr};
  Scene scene;

  Rig() {
    top.resize(489, 313);
    top.show();
    host.SetParentWidget(&top);
    host.SetBounds(0, 0, 489, 313);
    camera.Position()->PutZ(10.0f);
    camera.SetViewFar(1000.0f);
    view = new TTimedView(&host);
    view->SetBounds(0, 0, 489, 313);
    view->SetParent(&host);
    view->SetBackgroundColor(clTeal);
    view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
    view->SetCamera(&camera);
    navigation.SetView(view);
    Pump([&] { return view->CanDrawNow() && view->frames > 0; });
    QWindow* surface = view->OwnSurface();
    const QPointF p(200, 150);
    QMouseEvent press(QEvent::MouseButtonPress, p, surface->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
  }

  static void Pump(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  // The time from `cause` to the end of the swap of the frame it asked for.
  Clock::duration ToSwappedFrame(const std::function<void()>& cause) {
    Pump([&] { return !view->HasContext() || view->CanDrawNow(); });
    const long before = view->frames;
    const Clock::time_point start = Clock::now();
    cause();
    Pump([&] { return view->frames > before; });
    return view->swapped - start;
  }
};

void BM_MouseMoveToSwappedFrame(benchmark::State& state) {
  Rig rig;
  int x = 200;
  std::vector<double> moves, requests;
  for (auto _ : state) {
    // A: a motion event through the navigation; B: a plain repaint request.
    x = x == 200 ? 201 : 200;
    const Clock::duration move = rig.ToSwappedFrame([&] { PostMove(rig.view->OwnSurface(), x); });
    const Clock::duration request = rig.ToSwappedFrame([&] { rig.view->InvalidateView(); });
    moves.push_back(std::chrono::duration<double, std::micro>(move).count());
    requests.push_back(std::chrono::duration<double, std::micro>(request).count());
    state.SetIterationTime(std::chrono::duration<double>(move).count());
  }
  state.counters["move_us"] = Median(moves);
  state.counters["request_us"] = Median(requests);
  state.counters["move_over_request"] = Median(requests) > 0 ? Median(moves) / Median(requests) : 0;
}
BENCHMARK(BM_MouseMoveToSwappedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// 1000 motion events queued at once, then the loop turned one step at a time
// until they are all taken and their frame drawn.
void BM_DragOf1000MovesFramesPerTurn(benchmark::State& state) {
  Rig rig;
  long most_per_turn = 0, frames = 0, turns = 0, drags = 0;
  for (auto _ : state) {
    QWindow* surface = rig.view->OwnSurface();
    for (int i = 0; i < 1000; ++i) PostMove(surface, 200 + (drags % 2 ? -i : i) / 4);
    const long start = rig.view->frames;
    for (int quiet = 0; quiet < 20;) {
      const long before = rig.view->frames;
      QApplication::processEvents();
      ++turns;
      const long drawn = rig.view->frames - before;
      most_per_turn = std::max(most_per_turn, drawn);
      quiet = drawn == 0 ? quiet + 1 : 0;
    }
    frames += rig.view->frames - start;
    ++drags;
  }
  state.counters["frames_per_drag"] = static_cast<double>(frames) / static_cast<double>(drags);
  state.counters["most_frames_per_turn"] = static_cast<double>(most_per_turn);
}
BENCHMARK(BM_DragOf1000MovesFramesPerTurn)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
