// Models: loading through the importer process against the importer's own
// ReadFile, the hierarchy's build, picking at one and ten million triangles,
// and the memory a model holds against its raw arrays. Needs no display.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <assimp/Importer.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "bench/Median.h"
#include "bench/SphereMesh.h"
#include "components/model/ModelBvh.h"
#include "components/model/ModelLoad.h"

namespace {

// The sphere as a binary STL in the temporary folder, written once.
std::string SphereStl(std::size_t triangles) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("oglmodel-bench-" + std::to_string(triangles) + "-normals.stl"))
                               .string();
  if (std::filesystem::exists(path)) return path;
  const TModelData& m = CachedSphereMesh(triangles);
  std::ofstream out(path, std::ios::binary);
  const std::string header(80, ' ');
  out.write(header.data(), 80);
  const auto count = static_cast<std::uint32_t>(m.FaceCount());
  out.write(reinterpret_cast<const char*>(&count), 4);
  for (std::size_t f = 0; f < m.FaceCount(); ++f) {
    // The facet normal, as slicers write it: both sides then read the same normals.
    const float* v[3];
    for (int k = 0; k < 3; ++k) v[k] = &m.positions[3 * m.indices[3 * f + k]];
    const float e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const float e2[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float length = std::hypot(n[0], n[1], n[2]);
    for (float& c : n) c = length > 0 ? c / length : 0.0f;
    out.write(reinterpret_cast<const char*>(n), 12);
    for (int k = 0; k < 3; ++k) out.write(reinterpret_cast<const char*>(v[k]), 12);
    out.write("\0\0", 2);
  }
  return path;
}

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A: LoadModelFile (importer process, pipe, checks, bounds). B: the importer's
// ReadFile with the same processing, in this process. Alternating A B A B.
void BM_LoadAgainstReadFile(benchmark::State& state) {
  const std::string path = SphereStl(static_cast<std::size_t>(state.range(0)));
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    const double a = Seconds([&] {
      const TModelLoadResult r = LoadModelFile(path);
      if (!r.model) state.SkipWithError(r.reason.c_str());
      benchmark::DoNotOptimize(r.model);
    });
    const double b = Seconds([&] {
      Assimp::Importer importer;
      const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                         aiProcess_GenSmoothNormals);
      if (!scene) state.SkipWithError("ReadFile failed");
      benchmark::DoNotOptimize(scene);
    });
    ours.push_back(a);
    theirs.push_back(b);
    ratios.push_back(a / b);
  }
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["readfile_ms"] = Median(theirs) * 1e3;
  state.counters["median_ratio"] = Median(ratios);
}
BENCHMARK(BM_LoadAgainstReadFile)->Arg(100'000)->Arg(1'000'000)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_BvhBuild(benchmark::State& state) {
  const TModelData& mesh = CachedSphereMesh(static_cast<std::size_t>(state.range(0)));
  std::vector<double> seconds;
  for (auto _ : state) {
    seconds.push_back(Seconds([&] {
      TModelBvh bvh(mesh);
      benchmark::DoNotOptimize(bvh.NodeCount());
    }));
  }
  state.counters["ms_per_million"] = Median(seconds) * 1e3 * 1e6 / double(mesh.FaceCount());
}
BENCHMARK(BM_BvhBuild)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rays from a sphere of radius 3 at random points on the unit sphere: every one meets the model.
void BM_FaceAt(benchmark::State& state) {
  const TModelData& mesh = CachedSphereMesh(static_cast<std::size_t>(state.range(0)));
  const TModelBvh bvh(mesh);
  std::mt19937 random(7);
  std::normal_distribution<float> gauss;
  std::vector<TModelRay> rays(4096);
  for (TModelRay& ray : rays) {
    TVec3f from{gauss(random), gauss(random), gauss(random)}, to{gauss(random), gauss(random), gauss(random)};
    const float lf = std::hypot(from[0], from[1], from[2]), lt = std::hypot(to[0], to[1], to[2]);
    for (int k = 0; k < 3; ++k) {
      ray.origin[k] = 3.0f * from[k] / lf;
      ray.direction[k] = 0.9f * to[k] / lt - ray.origin[k];
    }
  }
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto hit = bvh.Nearest(rays[i++ % rays.size()]);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_fraction"] = double(hits) / double(state.iterations());
  state.counters["nodes_per_face"] = double(bvh.NodeCount()) / double(mesh.FaceCount());
}
BENCHMARK(BM_FaceAt)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

// What a loaded, pickable model holds against its raw vertex and index
// arrays: the arrays as received (sized exactly, no spare capacity) and the hierarchy.
void BM_Memory(benchmark::State& state) {
  const TModelLoadResult loaded = LoadModelFile(SphereStl(static_cast<std::size_t>(state.range(0))));
  if (!loaded.model) {
    state.SkipWithError(loaded.reason.c_str());
    return;
  }
  const TModelData& m = *loaded.model;
  std::size_t bvh_bytes = 0;
  for (auto _ : state) {
    const TModelBvh bvh(m);
    bvh_bytes = bvh.Bytes();
  }
  const std::size_t held = m.positions.capacity() * 4 + m.normals.capacity() * 4 + m.colours.capacity() +
                           m.indices.capacity() * 4;
  state.counters["raw_MiB"] = double(m.ArrayBytes()) / (1 << 20);
  state.counters["held_MiB"] = double(held + bvh_bytes) / (1 << 20);
  state.counters["ratio"] = double(held + bvh_bytes) / double(m.ArrayBytes());
}
BENCHMARK(BM_Memory)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
