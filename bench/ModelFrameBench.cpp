// A model's frame in the widget against a plain QOpenGLWidget drawing the
// same arrays the fastest way fixed-function GL has: one vertex buffer, one
// index buffer, one glDrawElements, with the same camera and lighting state
// (the view's eight lights, colour material, normalize). Each side draws a
// frame and reads it back (grabFrame, grabFramebuffer), in turns A B A B, and
// the median of the pairs' ratios is reported. Run on an X server.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "bench/Median.h"
#include "bench/SphereMesh.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "components/model/OGLModelPrivate.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr float kDistance = 3.0f;

// The baseline: the arrays in buffers once, one draw per frame.
class TPlainWidget : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  explicit TPlainWidget(const TModelData& data) : data_(data) {}
  ~TPlainWidget() override {
    makeCurrent();
    glDeleteBuffers(2, buffers_);
    doneCurrent();
  }

 protected:
  void initializeGL() override {
    initializeOpenGLFunctions();
    glGenBuffers(2, buffers_);
    const auto positions = static_cast<GLsizeiptr>(data_.positions.size() * sizeof(float));
    const auto normals = static_cast<GLsizeiptr>(data_.normals.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, positions + normals, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, positions, data_.positions.data());
    glBufferSubData(GL_ARRAY_BUFFER, positions, normals, data_.normals.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.indices.size() * sizeof(std::uint32_t)),
                 data_.indices.data(), GL_STATIC_DRAW);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(positions));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) ::glEnable(light);
    glEnable(GL_NORMALIZE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  }
  void paintGL() override {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(kWidth) / kHeight, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -kDistance);
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(data_.indices.size()), GL_UNSIGNED_INT, nullptr);
  }

 private:
  const TModelData& data_;
  GLuint buffers_[2] = {0, 0};
};

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& frame) {
  const auto start = Clock::now();
  frame();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ModelFrame(benchmark::State& state) {
  const TModelData& data = CachedSphereMesh(static_cast<std::size_t>(state.range(0)));
  OGLViewWidget view;
  view.resize(kWidth, kHeight);
  view.setCoordinatesVisible(false);
  view.setLighting(true);
  view.setCameraPosition(QVector3D(0, 0, kDistance));
  view.setViewNear(1.0f);
  view.setViewFar(10.0f);
  view.setViewAngle(45.0f);
  TOGLModel model(nullptr);
  TOGLModelPrivate::Of(model).Adopt({std::make_unique<TModelData>(data), nullptr, {}});
  model.SetView(view.view());
  view.show();
  TPlainWidget plain(data);
  plain.resize(kWidth, kHeight);
  plain.move(kWidth + 10, 0);
  plain.show();
  QApplication::processEvents();
  // The uploads, outside the measure.
  view.grabFrame();
  plain.grabFramebuffer();

  std::vector<double> ratios;
  double view_total = 0, plain_total = 0;
  for (auto _ : state) {
    const double ours = Seconds([&] { benchmark::DoNotOptimize(view.grabFrame()); });
    const double theirs = Seconds([&] { benchmark::DoNotOptimize(plain.grabFramebuffer()); });
    state.SetIterationTime(ours);
    view_total += ours;
    plain_total += theirs;
    ratios.push_back(theirs / ours);
  }
  // Above 1: the widget's frame is the quicker.
  state.counters["speed_ratio_median"] = Median(ratios);
  state.counters["view_ms"] = 1e3 * view_total / double(ratios.size());
  state.counters["plain_ms"] = 1e3 * plain_total / double(ratios.size());
}
BENCHMARK(BM_ModelFrame)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
