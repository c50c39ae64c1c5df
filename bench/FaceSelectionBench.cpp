// Face picks against the frame they answer for: faceAt at the centre,
// facesIn over 100 by 100 pixels (Visible: the ID picture of the faces the
// rectangle's frustum cuts; All: the frustum through the hierarchy, on the
// CPU), and a frame with 1000 faces highlighted, each beside a plain frame of
// the same scene, timed to its end (a one-pixel read after it). The sides
// alternate (frame, pick, frame, pick ...) and the median of the per-pair
// ratios pick / frame is reported; the goal is every pick below one frame.
//
// The scene: one model, a sphere of `triangles` triangles filling most of a
// 640x480 view, lit, drawn from vertex buffers.
//
// Run on an X server: tests/support/with-xvfb build/release/bench/face_selection_bench
// The 10 000 000 triangle case runs only with OGL_BENCH_HUGE=1 (a minute
// of building its arrays and hierarchy first).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/Median.h"
#include "bench/SphereMesh.h"
#include "components/OGLCam.h"
#include "components/OGLModel.h"
#include "components/OGLView.h"
#include "components/model/OGLModelPrivate.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 640;
constexpr int kH = 480;

void PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Rig {
  QWidget top;
  TWinControl host{nullptr};
  TOGLCamera camera{nullptr};
  TOGLView* view = nullptr;
  std::unique_ptr<TOGLModel> model;

  Rig() {
    top.resize(kW, kH);
    top.show();
    host.SetParentWidget(&top);
    host.SetBounds(0, 0, kW, kH);
    camera.Position()->PutZ(3.0f);
    camera.SetViewNear(1.0f);
    camera.SetViewFar(10.0f);
    view = new TOGLView(&host);
    view->SetBounds(0, 0, kW, kH);
    view->SetSwapInterval(0);
    view->SetLighting(true);
    view->SetParent(&host);
    view->SetCamera(&camera);
    PumpUntil([&] { return view->CanDrawNow(); });
  }

  void Show(long triangles) {
    if (model) model->SetView(nullptr);
    model = std::make_unique<TOGLModel>(nullptr);
    TOGLModelPrivate::Of(*model)
        .Adopt({std::make_unique<TModelData>(CachedSphereMesh(static_cast<std::size_t>(triangles))), nullptr, {}});
    model->SetView(view);
  }
};

std::unique_ptr<Rig> g_rig;
long g_triangles = -1;

Rig& RigWith(long triangles) {
  if (!g_rig) g_rig = std::make_unique<Rig>();
  if (g_triangles != triangles) {
    g_rig->Show(triangles);
    g_triangles = triangles;
  }
  return *g_rig;
}

enum Pick : int { kFaceAt, kVisible, kAll, kHighlightFrame };

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FacePickAgainstFrame(benchmark::State& state) {
  const long triangles = state.range(0);
  const auto pick = static_cast<Pick>(state.range(1));
  Rig& rig = RigWith(triangles);
  TOGLView& view = *rig.view;
  TOGLModel* model = rig.model.get();
  view.SetHighlightedFaces(model, {});
  // The upload and the hierarchy, outside the measure; the picture the picks answer for.
  view.RenderFrame();
  benchmark::DoNotOptimize(view.FaceAt(kW / 2, kH / 2));
  std::vector<int> highlighted(std::min<long>(1000, model->FaceCount()));
  std::iota(highlighted.begin(), highlighted.end(), model->FaceCount() / 2);
  std::vector<double> ratios;
  double frame_total = 0;
  for (auto _ : state) {
    view.SetHighlightedFaces(model, {});
    Clock::time_point t = Clock::now();
    view.RenderFrame();
    // To its end: the rasteriser may still be drawing it after the swap.
    benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));
    const Clock::duration frame = Clock::now() - t;
    t = Clock::now();
    switch (pick) {
      case kFaceAt: benchmark::DoNotOptimize(view.FaceAt(kW / 2, kH / 2)); break;
      case kVisible:
        benchmark::DoNotOptimize(view.FacesIn(kW / 2 - 50, kH / 2 - 50, 100, 100, TSelectionArea::Visible));
        break;
      case kAll: benchmark::DoNotOptimize(view.FacesIn(kW / 2 - 50, kH / 2 - 50, 100, 100, TSelectionArea::All)); break;
      case kHighlightFrame:
        view.SetHighlightedFaces(model, highlighted);
        view.RenderFrame();
        benchmark::DoNotOptimize(view.WorldPointAt(kW / 2, kH / 2));
        break;
    }
    const Clock::duration picked = Clock::now() - t;
    state.SetIterationTime(Seconds(picked));
    ratios.push_back(Seconds(picked) / Seconds(frame));
    frame_total += Seconds(frame);
  }
  state.counters["median_ratio"] = Median(ratios);
  state.counters["frame_ms"] = ratios.empty() ? 0.0 : 1e3 * frame_total / double(ratios.size());
}

void Cases(benchmark::internal::Benchmark* b) {
  std::vector<long> sizes = {1000L, 1000000L};
  if (const char* huge = std::getenv("OGL_BENCH_HUGE"); huge && *huge == '1') sizes.push_back(10000000L);
  for (const long triangles : sizes)
    for (int pick : {kFaceAt, kVisible, kAll, kHighlightFrame}) b->Args({triangles, pick});
}
BENCHMARK(BM_FacePickAgainstFrame)->Apply(Cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  g_rig.reset();
  benchmark::Shutdown();
  return 0;
}
