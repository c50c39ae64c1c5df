// Picking and selection against the frame they answer for: objectAt,
// objectsIn over 100 by 100 pixels (visible by the ID picture, visible by
// selection mode for paint code that names with glLoadName, all), and a frame
// with a hovered object highlighted, each timed beside a plain frame of the
// same scene, each timed to its end (a one-pixel read after it). The sides alternate (frame, query, frame, query ...)
// and the median of the per-pair ratios query / frame is reported.
//
// The scene: `triangles` triangles in min(triangles, 10000) named objects on
// a grid, drawn from client vertex arrays, one glDrawArrays per object.
//
// Hover and highlight against plain frames (BM_HoverAgainstFrames,
// BM_HighlightAgainstFrame): blocks of frames without and with the cursor
// moving at every frame, the scene still or the camera turning at every
// frame, a pick at every frame (as hover was) or paced as the widget paces
// them (THoverPace); and a frame with a selected and a hovered object
// against a plain one, by stencil marks or by the second run of the paint code.
//
// Run on an X server: tests/support/with-xvfb build/release/bench/selection_bench
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/Median.h"
#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"
#include "components/widget/OGLViewWidgetHoverPace.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 489;
constexpr int kH = 313;

void PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Scene {
  TOGLView* view = nullptr;
  bool names_through_view = true;
  std::vector<float> vertices;  // x, y, z
  std::vector<GLint> first;     // each object's first vertex
  std::vector<GLsizei> count;   // and its vertices

  void Build(long triangles) {
    const long objects = std::min(triangles, 10000L);
    const int side = static_cast<int>(std::ceil(std::sqrt(double(objects))));
    vertices.clear();
    first.clear();
    count.clear();
    vertices.reserve(static_cast<std::size_t>(triangles) * 9);
    unsigned seed = 1;
    const auto random = [&] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / double(1 << 24);
    };
    for (long o = 0; o < objects; ++o) {
      const double cx = -5.0 + 10.0 * ((o % side) + 0.5) / side;
      const double cy = -3.2 + 6.4 * ((o / side) + 0.5) / side;
      const long mine = triangles / objects + (o < triangles % objects ? 1 : 0);
      first.push_back(static_cast<GLint>(vertices.size() / 3));
      for (long t = 0; t < mine; ++t)
        for (int v = 0; v < 3; ++v) {
          vertices.push_back(static_cast<float>(cx + (random() - 0.5) * 12.0 / side));
          vertices.push_back(static_cast<float>(cy + (random() - 0.5) * 8.0 / side));
          vertices.push_back(static_cast<float>(random() - 0.5));
        }
      count.push_back(static_cast<GLsizei>(mine * 3));
    }
  }

  void Paint(TObject*) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    for (std::size_t o = 0; o < first.size(); ++o) {
      const auto name = static_cast<std::uint32_t>(o + 1);
      if (names_through_view) {
        view->LoadName(name);
      } else {
        glLoadName(name);
      }
      glColor3f(float(o % 7) / 7, float(o % 11) / 11, 0.5f);
      glDrawArrays(GL_TRIANGLES, first[o], count[o]);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
  }
};

struct Rig {
  QWidget top;
  TWinControl host{nullptr};
  TOGLCamera camera{nullptr};
  Scene scene;
  TOGLView* view = nullptr;

  Rig() {
    top.resize(kW, kH);
    top.show();
    host.SetParentWidget(&top);
    host.SetBounds(0, 0, kW, kH);
    camera.Position()->PutZ(8.0f);
    camera.SetViewFar(100.0f);
    view = new TOGLView(&host);
    // The surface the widget makes while selection or hover is on: with a stencil for the highlight's marks.
    TOGLViewPrivate::Of(*view).highlight_stencil = true;
    view->SetBounds(0, 0, kW, kH);
    view->SetSwapInterval(0);
    view->SetParent(&host);
    view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
    view->SetCamera(&camera);
    scene.view = view;
    PumpUntil([&] { return view->CanDrawNow(); });
  }
};

std::unique_ptr<Rig> g_rig;
long g_triangles = -1;

Rig& RigWith(long triangles) {
  if (!g_rig) g_rig = std::make_unique<Rig>();
  if (g_triangles != triangles) {
    g_rig->scene.Build(triangles);
    g_triangles = triangles;
  }
  return *g_rig;
}

enum Query : int { kObjectAt, kVisibleIds, kVisibleSelection, kAll, kHoverFrame };

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_QueryAgainstFrame(benchmark::State& state) {
  const long triangles = state.range(0);
  const auto query = static_cast<Query>(state.range(1));
  Rig& rig = RigWith(triangles);
  TOGLView& view = *rig.view;
  rig.scene.names_through_view = query != kVisibleSelection;
  view.SetHighlighted({}, std::nullopt);
  view.RenderFrame();  // the names' way of this run, and the picture the queries answer for
  std::vector<double> ratios;
  double frame_total = 0;
  for (auto _ : state) {
    view.SetHighlighted({}, std::nullopt);
    Clock::time_point t = Clock::now();
    view.RenderFrame();
    // To its end: the rasteriser may still be drawing it after the swap, and
    // a query that reads pixels would wait for that. A one-pixel read waits.
    benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));
    const Clock::duration frame = Clock::now() - t;
    t = Clock::now();
    switch (query) {
      case kObjectAt: benchmark::DoNotOptimize(view.ObjectAt(kW / 2, kH / 2)); break;
      case kVisibleIds:
      case kVisibleSelection:
        benchmark::DoNotOptimize(view.ObjectsIn(kW / 2 - 50, kH / 2 - 50, 100, 100, TSelectionArea::Visible));
        break;
      case kAll:
        benchmark::DoNotOptimize(view.ObjectsIn(kW / 2 - 50, kH / 2 - 50, 100, 100, TSelectionArea::All));
        break;
      case kHoverFrame: {
        // What hover costs a frame: its one pick, and the frame with the hovered object highlighted.
        const std::vector<std::uint32_t> names = view.ObjectAt(kW / 2, kH / 2);
        view.SetHighlighted({}, names);
        view.RenderFrame();
        benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));
        break;
      }
    }
    const Clock::duration queried = Clock::now() - t;
    state.SetIterationTime(Seconds(queried));
    ratios.push_back(Seconds(queried) / Seconds(frame));
    frame_total += Seconds(frame);
  }
  state.counters["median_ratio"] = Median(ratios);
  state.counters["frame_ms"] = ratios.empty() ? 0.0 : 1e3 * frame_total / double(ratios.size());
}

void Cases(benchmark::internal::Benchmark* b) {
  for (long triangles : {1000L, 1000000L, 10000000L})
    for (int query : {kObjectAt, kVisibleIds, kVisibleSelection, kAll, kHoverFrame}) b->Args({triangles, query});
}
BENCHMARK(BM_QueryAgainstFrame)->Apply(Cases)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- Hover and highlight against plain frames

enum Motion : int { kStillScene, kTurningCamera };
enum Pacing : int { kPickEveryFrame, kPaced };
constexpr int kBlock = 12;  // frames a side: a paced pick rests several frames on large scenes

std::int64_t Nanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void BM_HoverAgainstFrames(benchmark::State& state) {
  const long triangles = state.range(0);
  const auto motion = static_cast<Motion>(state.range(1));
  const auto pacing = static_cast<Pacing>(state.range(2));
  Rig& rig = RigWith(triangles);
  TOGLView& view = *rig.view;
  rig.scene.names_through_view = true;
  view.SetHighlighted({}, std::nullopt);
  view.RenderFrame();
  THoverPace pace;
  int turn = 0;
  // A small sway, the grid always in view.
  const auto frame = [&] {
    if (motion == kTurningCamera) rig.camera.Rotation()->PutY(static_cast<float>(5.0 * std::sin(0.2 * turn++)));
    view.RenderFrame();
    benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));  // to the frame's end, as above
  };
  std::vector<double> costs;
  long picks = 0;
  long hover_frames = 0;
  std::int64_t hovered_ns = 0;
  for (auto _ : state) {
    // Both blocks through the same camera poses.
    const int first_turn = turn;
    Clock::time_point t = Clock::now();
    for (int i = 0; i < kBlock; ++i) frame();
    turn = first_turn;
    const double plain = Seconds(Clock::now() - t);
    t = Clock::now();
    // The pace's clock runs only while the cursor moves, as if the hover
    // blocks followed each other: the plain block is no rest for it.
    const std::int64_t resumed = Nanoseconds();
    const auto hover_clock = [&] { return hovered_ns + (Nanoseconds() - resumed); };
    for (int i = 0; i < kBlock; ++i) {
      frame();
      // The cursor moved since the last frame: the pick the widget's timer would run now.
      const std::int64_t now = hover_clock();
      if (pacing == kPickEveryFrame || pace.Ready(now)) {
        benchmark::DoNotOptimize(view.ObjectAt(kW / 2 + (i % 7) * 3, kH / 2 + (i % 5) * 3));
        pace.Picked(now, hover_clock());
        ++picks;
      }
    }
    hovered_ns = hover_clock();
    const double hovering = Seconds(Clock::now() - t);
    hover_frames += kBlock;
    state.SetIterationTime(hovering);
    costs.push_back(hovering / plain - 1.0);
  }
  rig.camera.Rotation()->PutY(0.0f);
  // Hover's time over the frames' time without it.
  state.counters["median_cost"] = Median(costs);
  state.counters["picks_per_frame"] = hover_frames ? double(picks) / double(hover_frames) : 0.0;
}

enum HighlightWay : int { kStencilMarks, kSecondRun };

void BM_HighlightAgainstFrame(benchmark::State& state) {
  const long triangles = state.range(0);
  const auto way = static_cast<HighlightWay>(state.range(1));
  Rig& rig = RigWith(triangles);
  TOGLView& view = *rig.view;
  TOGLViewPrivate& d = TOGLViewPrivate::Of(view);
  rig.scene.names_through_view = true;
  view.SetHighlighted({}, std::nullopt);
  view.RenderFrame();
  const std::vector<std::uint32_t> centre = view.ObjectAt(kW / 2, kH / 2);
  const std::vector<std::uint32_t> beside = view.ObjectAt(kW / 2 + 40, kH / 2);
  // A stencil the program asked for is its own: the view keeps the second run.
  // Said here in the private state, so that both ways draw on the same surface.
  const int stencil_bits = d.stencil_bits;
  if (way == kSecondRun) d.stencil_bits = 8;
  if (way == kStencilMarks && view.SurfaceFormat().stencilBufferSize() < 2) {
    state.SkipWithError("the surface has no stencil for the marks");
    return;
  }
  std::vector<double> ratios;
  for (auto _ : state) {
    view.SetHighlighted({}, std::nullopt);
    Clock::time_point t = Clock::now();
    view.RenderFrame();
    benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));
    const double plain = Seconds(Clock::now() - t);
    view.SetHighlighted({centre}, beside);
    t = Clock::now();
    view.RenderFrame();
    benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));
    const double highlighted = Seconds(Clock::now() - t);
    state.SetIterationTime(highlighted);
    ratios.push_back(highlighted / plain);
  }
  d.stencil_bits = stencil_bits;
  view.SetHighlighted({}, std::nullopt);
  state.counters["median_ratio"] = Median(ratios);
}

// Block pairs a size: enough for a median on a loaded machine, a few minutes
// at ten million triangles (a block of 12 frames there takes some 20 s).
void RegisterHoverAndHighlight() {
  const std::pair<long, int> sizes[] = {{1000L, 41}, {1000000L, 9}, {10000000L, 3}};
  for (const auto& [triangles, pairs] : sizes) {
    for (int motion : {kStillScene, kTurningCamera})
      for (int pacing : {kPickEveryFrame, kPaced})
        benchmark::RegisterBenchmark("BM_HoverAgainstFrames", BM_HoverAgainstFrames)
            ->Args({triangles, motion, pacing})
            ->Iterations(pairs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int way : {kStencilMarks, kSecondRun})
      benchmark::RegisterBenchmark("BM_HighlightAgainstFrame", BM_HighlightAgainstFrame)
          ->Args({triangles, way})
          ->Iterations(pairs * 4)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterHoverAndHighlight();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  g_rig.reset();
  benchmark::Shutdown();
  return 0;
}
