// Pictures at any size: RenderTiled of the demonstration's scene at 4096 and
// 16384 pixels square, in tiles of the driver's largest framebuffer (4096 at
// most), against as many frames as the picture has tiles drawn into one
// framebuffer of the demonstration's window size (489 x 313), each finished
// as a swap would finish it. The sides alternate, picture and frames, and the
// median of each round's ratio is printed at the end.
//
// Needs no display: with QT_QPA_PLATFORM unset it draws with the surfaceless
// context (Qt's offscreen platform); on a server, set QT_QPA_PLATFORM=xcb.
//   build/release/bench/figure_bench
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/DemoScene.h"
#include "bench/Median.h"
#include "components/figure/TiledRender.h"
#include "platform/gl/Surface.h"

namespace {

using Clock = std::chrono::steady_clock;

// The demonstration's frame for `part` of a picture of `full` pixels: its
// teal background, 45 degree view from 0.1 to 1000 and two triangles. Every
// picture here is one part (within the largest viewport), so the whole
// picture's projection serves.
void DrawDemoPart(QSize full, const QRect& part) {
  if (part != QRect(QPoint(), full)) std::abort();  // a part needs a frustum of its own, which this does not make
  glClearColor(0.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(full.width()) / full.height(), 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0.0, -0.2, -10.0);
  DrawDemoTriangles();
  glDisable(GL_DEPTH_TEST);
}

int TilesOf(int side) {
  const int tile = LargestTile();
  const int per_side = (side + tile - 1) / tile;
  return per_side * per_side;
}

double RenderPicture(int side) {
  const QSize full(side, side);
  const Clock::time_point start = Clock::now();
  const TTiledPicture picture = RenderTiled(full, LargestTile(), [&](const QRect& part) { DrawDemoPart(full, part); });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (picture.Image.isNull()) {
    std::fprintf(stderr, "figure_bench: %s\n", picture.Problem.c_str());
    std::exit(1);
  }
  return seconds;
}

double DrawWindowFrames(const TOffscreenTarget& window, int frames) {
  const QSize size = window.Size();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    window.Bind();
    glViewport(0, 0, size.width(), size.height());
    DrawDemoPart(size, QRect(QPoint(), size));
    glFinish();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window-sized framebuffer, made once as a window's buffer is.
const TOffscreenTarget& Window() {
  static const TFramebufferApi api = *TFramebufferApi::Resolve(nullptr);
  static const TOffscreenTarget window(api, {kDemoViewWidth, kDemoViewHeight});
  return window;
}

void BM_RenderTiled(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) state.SetIterationTime(RenderPicture(side));
  state.counters["tiles"] = TilesOf(side);
  state.counters["Mpixel_per_s"] = benchmark::Counter(static_cast<double>(side) * side * 1e-6 * state.iterations(),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderTiled)->Arg(4096)->Arg(16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowFrames(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) state.SetIterationTime(DrawWindowFrames(Window(), TilesOf(side)));
  state.counters["frames"] = TilesOf(side);
}
BENCHMARK(BM_WindowFrames)->Arg(4096)->Arg(16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TGLSurface surface;
  surface.Drawable()->resize(64, 32);
  TPixelFormatDescriptor d;
  d.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = 24;
  d.cDepthBits = 24;
  if (!surface.SetPixelFormat(ChoosePixelFormat(d)) || !surface.CreateContext()) {
    std::fprintf(stderr, "figure_bench: no GL context\n");
    return 1;
  }
  surface.MakeCurrent();
  std::printf("%s, largest tile %d, largest viewport %d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              LargestTile(), LargestViewport());
  benchmark::RunSpecifiedBenchmarks();

  // Side by side: picture, frames, picture, frames...
  constexpr int kRounds = 5;
  for (const int side : {4096, 16384}) {
    std::vector<double> picture, frames, ratio;
    for (int round = 0; round < kRounds; ++round) {
      picture.push_back(RenderPicture(side));
      frames.push_back(DrawWindowFrames(Window(), TilesOf(side)));
      ratio.push_back(picture.back() / frames.back());
    }
    std::printf("%dx%d: picture %.1f ms, %d window frames %.1f ms, median ratio picture / frames %.1f\n", side, side,
                Median(picture) * 1e3, TilesOf(side), Median(frames) * 1e3, Median(ratio));
  }
  surface.DestroyContext();
  benchmark::Shutdown();
  return 0;
}
