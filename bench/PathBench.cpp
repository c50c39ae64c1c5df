// Camera paths: the cost of one pose between keyframes, by the number of
// keyframes (the lookup is a binary search, the curve uses four of them), and
// of writing it into a camera. Needs no display:
//   build/release/bench/path_bench
#include <benchmark/benchmark.h>

#include <cmath>

#include "components/OGLCameraPath.h"

namespace {

void FillOrbit(TOGLCameraPath& path, int keys) {
  for (int i = 0; i < keys; ++i) {
    const double a = 0.7 * i;
    path.InsertKeyFrame({0.5 * i + 0.1 * std::sin(a),
                         {{3 * std::sin(a), 0.2 + std::cos(3 * a), 3 * std::cos(a)},
                          {10 * std::sin(2 * a), 40.0 * i, 0}},
                         {0.1 * std::cos(a), 0, 0},
                         TCameraProjection::Perspective});
  }
}

void BM_PoseAt(benchmark::State& state) {
  TOGLCameraPath path(nullptr);
  const int keys = static_cast<int>(state.range(0));
  FillOrbit(path, keys);
  const double step = path.Duration() / 997.0;
  double t = path.StartTime();
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.PoseAt(t));
    t += step;
    if (t > path.StartTime() + path.Duration()) t = path.StartTime();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoseAt)->Arg(2)->Arg(16)->Arg(1024)->Arg(TOGLCameraPath::kMaxKeyFrames);

void BM_SetPathTime(benchmark::State& state) {
  TOGLCamera camera(nullptr);
  TOGLCameraPath path(nullptr);
  path.SetCamera(&camera);
  FillOrbit(path, 16);
  const double step = path.Duration() / 997.0;
  double t = path.StartTime();
  for (auto _ : state) {
    path.SetPathTime(t);
    t += step;
    if (t > path.StartTime() + path.Duration()) t = path.StartTime();
  }
  benchmark::DoNotOptimize(camera.Position()->X());
}
BENCHMARK(BM_SetPathTime);

}  // namespace

BENCHMARK_MAIN();
