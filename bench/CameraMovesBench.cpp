// Camera moves: fitting the view to a million-triangle scene's bounding
// sphere draws nothing and costs next to nothing beside finding the sphere,
// which the program does once per scene; one transition frame's pose; an undo
// step. Needs no display:
//   build/release/bench/camera_moves_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "components/navigation/OGLCameraMoves.h"
#include "components/navigation/OGLCameraTransition.h"
#include "components/navigation/OGLViewHistory.h"

namespace {

using namespace navigation;

constexpr int kTriangles = 1'000'000;

// A million triangles' corners (x, y, z floats), spread over a hilly sheet.
const std::vector<float>& SceneVertices() {
  static const std::vector<float> vertices = [] {
    std::vector<float> v;
    v.reserve(std::size_t{kTriangles} * 9);
    std::uint32_t state = 12345;
    const auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kTriangles * 3; ++i) {
      const float x = next() * 200 - 100, z = next() * 200 - 100;
      v.insert(v.end(), {x, 5 * std::sin(x / 7) * std::cos(z / 9), z});
    }
    return v;
  }();
  return vertices;
}

// What a program does once per scene: the box's centre and the farthest corner from it.
TSphere BoundingSphere(const std::vector<float>& xyz) {
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t i = 0; i < xyz.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], xyz[i + k]);
      hi[k] = std::max(hi[k], xyz[i + k]);
    }
  }
  const TPoint3D c{(lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0, (lo[2] + hi[2]) / 2.0};
  double r2 = 0;
  for (std::size_t i = 0; i < xyz.size(); i += 3) {
    const double dx = xyz[i] - c.x, dy = xyz[i + 1] - c.y, dz = xyz[i + 2] - c.z;
    r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
  }
  return {c, std::sqrt(r2)};
}

TCameraPose Start() {
  TCameraPose pose;
  pose.eye = {{0, 0.2, 2}, {10, 20, 0}};
  return pose;
}

void BM_BoundingSphereOfAMillionTriangles(benchmark::State& state) {
  const std::vector<float>& vertices = SceneVertices();
  for (auto _ : state) benchmark::DoNotOptimize(BoundingSphere(vertices));
  state.counters["triangles"] = kTriangles;
}
BENCHMARK(BM_BoundingSphereOfAMillionTriangles)->Unit(benchmark::kMillisecond);

void BM_FitToTheScenesSphere(benchmark::State& state) {
  const TSphere sphere = BoundingSphere(SceneVertices());
  const TCameraPose start = Start();
  for (auto _ : state) {
    const std::optional<TCameraPose> fitted = Fit(start, sphere, 45, 489.0 / 313.0);
    benchmark::DoNotOptimize(fitted);
    benchmark::DoNotOptimize(WidenDepthRange({0.1, 10}, 2.6 * sphere.radius, sphere.radius));
  }
}
BENCHMARK(BM_FitToTheScenesSphere)->Unit(benchmark::kNanosecond);

void BM_TransitionFramePose(benchmark::State& state) {
  const TSphere sphere = BoundingSphere(SceneVertices());
  const TCameraPose start = Start();
  const TCameraPose end = *StandardView(*Fit(start, sphere, 45, 1.5), TStandardView::Isometric);
  const TCameraTransition glide(start, end, 250);
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(glide.At(t));
    t = t < 250 ? t + 0.37 : 0;
  }
}
BENCHMARK(BM_TransitionFramePose)->Unit(benchmark::kNanosecond);

void BM_UndoStepInAFullHistory(benchmark::State& state) {
  TViewHistory history;
  TCameraPose a = Start(), b = Start();
  b.eye.position.x = 1;
  for (std::size_t i = 0; i < kViewHistorySteps; ++i) history.Record(a, b);
  for (auto _ : state) {
    history.Record(a, b);
    benchmark::DoNotOptimize(history.Undo(b));
  }
}
BENCHMARK(BM_UndoStepInAFullHistory)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
