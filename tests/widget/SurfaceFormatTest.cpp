// The widget's surface format as the platform makes it: multisampling asked
// for is there inside the frame (GL_SAMPLES) and blends a triangle's edge,
// format() tells what was given, and a request the platform cannot meet
// draws without and is told of once. The format's views (samples,
// swapInterval) and setFormat() share one request: the last write wins. A
// size a QSurfaceFormat leaves at -1 is Qt's "the default": the view's.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

// A white triangle on black whose long edge crosses the view slantwise.
class EdgeWidget : public OGLViewWidget {
 public:
  GLint samples_in_frame = -1;

 protected:
  void drawScene() override {
    glGetIntegerv(GL_SAMPLES, &samples_in_frame);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(-1.0f, 0.7f);
    glEnd();
  }
};

// Pixels neither black nor white: what multisampling makes of an edge.
int BlendedPixels(const QImage& frame) {
  int blended = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const int red = qRed(frame.pixel(x, y));
      blended += red > 10 && red < 245;
    }
  return blended;
}

QStringList* g_warnings = nullptr;
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (g_warnings && type == QtWarningMsg && message.startsWith("OGLView:")) g_warnings->append(message);
}

// Collects the view's warnings while it lives.
struct WarningLog {
  QStringList lines;
  QtMessageHandler previous;
  WarningLog() : previous(qInstallMessageHandler(CollectWarning)) { g_warnings = &lines; }
  ~WarningLog() {
    g_warnings = nullptr;
    qInstallMessageHandler(previous);
  }
};

TEST(ViewWidgetFormat, SamplesAskedForAreInTheFrameAndBlendEdges) {
  KeepGLDriverLoaded();
  struct Case {
    int samples;
    bool blended;
  };
  for (const Case c : {Case{0, false}, Case{4, true}}) {
    SCOPED_TRACE(c.samples);
    WarningLog warnings;
    EdgeWidget widget;
    widget.setSamples(c.samples);
    widget.resize(100, 80);
    const QImage frame = widget.grabFrame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(widget.samples_in_frame, c.samples);
    EXPECT_EQ(std::max(widget.format().samples(), 0), c.samples);
    EXPECT_EQ(BlendedPixels(frame) > 50, c.blended) << BlendedPixels(frame) << " blended pixels";
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join('\n').toStdString();
  }
}

TEST(ViewWidgetFormat, MoreSamplesThanThePlatformHasDrawWithFewerAndSaySoOnce) {
  KeepGLDriverLoaded();
  WarningLog warnings;
  EdgeWidget widget;
  widget.setSamples(256);
  widget.resize(100, 80);
  ASSERT_FALSE(widget.grabFrame().isNull());
  const int given = std::max(widget.format().samples(), 0);
  EXPECT_LT(given, 256);
  EXPECT_EQ(widget.samples_in_frame, given);
  widget.view()->RecreateWnd();
  ASSERT_FALSE(widget.grabFrame().isNull());
  ASSERT_EQ(warnings.lines.size(), 1) << warnings.lines.join('\n').toStdString();
  EXPECT_TRUE(warnings.lines[0].contains("256 samples")) << warnings.lines[0].toStdString();
}

TEST(ViewWidgetFormat, TheFormatAndItsViewsShareOneRequest) {
  OGLViewWidget widget;
  EXPECT_EQ(widget.samples(), 0);
  EXPECT_EQ(widget.swapInterval(), 1);
  EXPECT_EQ(widget.format().swapInterval(), 1);
  QSignalSpy samples(&widget, &OGLViewWidget::samplesChanged);
  QSignalSpy interval(&widget, &OGLViewWidget::swapIntervalChanged);

  widget.setSamples(4);
  QSurfaceFormat format;
  format.setSamples(2);
  format.setStencilBufferSize(8);
  format.setSwapInterval(0);
  widget.setFormat(format);
  EXPECT_EQ(widget.samples(), 2);
  EXPECT_EQ(widget.swapInterval(), 0);
  EXPECT_EQ(widget.format().stencilBufferSize(), 8);
  widget.setSwapInterval(1);
  EXPECT_EQ(widget.format().swapInterval(), 1);
  EXPECT_EQ(widget.format().samples(), 2);
  EXPECT_EQ(samples.count(), 2);   // 4, then 2
  EXPECT_EQ(interval.count(), 2);  // 0, then 1
}

TEST(ViewWidgetFormat, StencilAskedForIsThere) {
  KeepGLDriverLoaded();
  OGLViewWidget widget;
  QSurfaceFormat format = widget.format();
  format.setStencilBufferSize(8);
  widget.setFormat(format);
  GLint stencil = -1;
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] { glGetIntegerv(GL_STENCIL_BITS, &stencil); });
  widget.resize(40, 30);
  ASSERT_FALSE(widget.grabFrame().isNull());
  EXPECT_EQ(stencil, 8);
  EXPECT_EQ(widget.format().stencilBufferSize(), 8);
}

// A red quad near the eye drawn before a green one behind it over the whole
// view: with a depth buffer the red one still shows.
class DepthWidget : public OGLViewWidget {
 protected:
  void drawScene() override {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 0.0f, 0.0f);
    glRectf(-1.0f, -1.0f, 0.0f, 1.0f);  // z 0, nearer than the green one
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.5f);
    glVertex3f(1.0f, -1.0f, 0.5f);
    glVertex3f(1.0f, 1.0f, 0.5f);
    glVertex3f(-1.0f, 1.0f, 0.5f);
    glEnd();
  }
};

TEST(ViewWidgetFormat, SizesLeftAtQtsDefaultAreTheViewsDefaults) {
  KeepGLDriverLoaded();
  const QSurfaceFormat defaults = OGLViewWidget().format();
  struct Case {
    const char* name;
    QSurfaceFormat format;
  };
  QSurfaceFormat multisampled;
  multisampled.setSamples(4);
  for (const Case& c : {Case{"QSurfaceFormat()", QSurfaceFormat()}, Case{"samples 4 only", multisampled}}) {
    SCOPED_TRACE(c.name);
    DepthWidget widget;
    widget.setFormat(c.format);
    EXPECT_EQ(widget.format().depthBufferSize(), defaults.depthBufferSize());
    EXPECT_EQ(widget.format().stencilBufferSize(), defaults.stencilBufferSize());
    EXPECT_EQ(widget.format().alphaBufferSize(), defaults.alphaBufferSize());
    widget.resize(80, 40);
    const QImage frame = widget.grabFrame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(widget.format().depthBufferSize(), 0);
    EXPECT_EQ(frame.pixel(10, 20), qRgb(255, 0, 0)) << "the nearer quad is hidden";
    EXPECT_EQ(frame.pixel(70, 20), qRgb(0, 255, 0));
  }
}

}  // namespace
