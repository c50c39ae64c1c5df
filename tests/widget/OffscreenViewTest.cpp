// OGLOffscreenView: a scene drawn into pictures with no widget on screen, run
// with no display at all (Qt's offscreen platform, surfaceless EGL) and on an
// X server. Its pictures are those of a widget with the same settings, pixel
// for pixel; its properties are the widget's, its files written whole.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImageReader>
#include <QTemporaryDir>
#include <fstream>

#include "components/OGLOffscreenView.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

// A quad with a colour per corner, a white line, a text at a world point.
void DrawScene(const std::function<void(const QVector3D&, const QString&)>& text) {
  glBegin(GL_QUADS);
  glColor3f(1.0f, 0.2f, 0.2f);
  glVertex3f(-0.6f, -0.5f, -0.2f);
  glColor3f(0.2f, 1.0f, 0.2f);
  glVertex3f(0.7f, -0.4f, 0.1f);
  glColor3f(0.2f, 0.2f, 1.0f);
  glVertex3f(0.6f, 0.6f, -0.3f);
  glColor3f(1.0f, 1.0f, 0.2f);
  glVertex3f(-0.5f, 0.5f, 0.0f);
  glEnd();
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_LINES);
  glVertex3f(-0.9f, 0.8f, 0.2f);
  glVertex3f(0.9f, 0.7f, 0.2f);
  glEnd();
  // White from the line is still the current GL colour here, so the text is drawn in it. The call
  // goes through a parameter because each side has its own drawText, while the GL calls above
  // serve both.
  text(QVector3D(0.1f, 0.2f, 0.0f), "a world point");
}

// The settings both sides get, by the widget's property names.
const std::pair<const char*, QVariant> kSettings[] = {
    {"backgroundColor", QColor(20, 30, 60)}, {"coordinatesVisible", true},
    {"cameraX", 0.3}, {"cameraY", 0.4}, {"cameraZ", 3.0}, {"cameraRotationX", 12.0}, {"cameraRotationY", -20.0},
    {"axesGizmo", true},
};

// The resident set of this process, from the second number in statm. The first number, the total
// size, is read only to get past it. Both count pages, taken here as 4096 bytes each, so 256
// resident pages give 1048576.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Each test gets a fresh scene that already has kSettings and the paint callback. A setting that
// is refused ends SetUp with a fatal failure, and the test body does not run.
class OffscreenView : public testing::Test {
 protected:
  // A destructor's body runs before the members are destroyed, so this call comes while scene
  // still exists.
  ~OffscreenView() override { KeepGLDriverLoaded(); }
  void SetUp() override {
    for (const auto& [name, value] : kSettings) ASSERT_TRUE(scene.setProperty(name, value)) << name;
    scene.setPaintCallback([this] { DrawScene([this](const QVector3D& at, const QString& t) { scene.drawText(at, t); }); });
  }

  OGLOffscreenView scene{QSize(320, 200)};
};

TEST_F(OffscreenView, DrawsTheWidgetsPicturesPixelForPixel) {
  // Never shown: the widget only renders into images, as the last check of this test confirms.
  OGLViewWidget widget;
  widget.resize(scene.size());
  for (const auto& [name, value] : kSettings) ASSERT_TRUE(widget.setProperty(name, value)) << name;
  QObject::connect(&widget, &OGLViewWidget::paintScene,
                   [&] { DrawScene([&](const QVector3D& at, const QString& t) { widget.drawText(at, t); }); });
  // renderImage takes device pixels while both sizes are logical: at a ratio of 1.5, 320x200
  // becomes 480x300.
  const QSize device = (QSizeF(widget.size()) * widget.devicePixelRatioF()).toSize();
  // Larger, smaller and a very wide shape: at a ratio of 1 these are 320x200, 800x500, 160x100 and
  // 1021x77.
  for (const QSize size : {device, device * 2.5, device / 2, QSize(1021, 77)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    const QImage expected = widget.renderImage(size);
    const QImage got = scene.renderImage(size);
    // The size comes first because two null images compare equal, so a failure on both sides would
    // otherwise pass.
    ASSERT_EQ(got.size(), size) << scene.errorString().toStdString();
    EXPECT_EQ(got, expected);
  }
  // With no size, the screen's device size.
  EXPECT_EQ(scene.renderImage(), widget.renderImage(device));
  // A setting changed on one side only shows.
  ASSERT_TRUE(scene.setProperty("backgroundColor", QColor(Qt::darkRed)));
  EXPECT_NE(scene.renderImage(device), widget.renderImage(device));
  EXPECT_FALSE(widget.isVisible());
}

TEST_F(OffscreenView, TakesTheWidgetsSceneProperties) {
  EXPECT_EQ(scene.property("backgroundColor").value<QColor>(), QColor(20, 30, 60));
  // kSettings does not set viewAngle, so this is the default.
  EXPECT_FLOAT_EQ(scene.property("viewAngle").toFloat(), 45.0f);
  struct Case {
    const char* name;
    QVariant value;
  };
  // An unknown name, two properties that QWidget has but a scene does not, a value that is no
  // number, and pathPlaying: each is refused with a message of one line.
  for (const Case& c : {Case{"noSuchProperty", 1}, Case{"visible", true}, Case{"geometry", QRect(0, 0, 9, 9)},
                        Case{"cameraZ", QStringLiteral("not a number")}, Case{"pathPlaying", true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(scene.setProperty(c.name, c.value));
    EXPECT_FALSE(scene.errorString().isEmpty());
    EXPECT_EQ(scene.errorString().count('\n'), 0);
  }
  EXPECT_FALSE(scene.property("visible").isValid());
  ASSERT_TRUE(scene.setProperty("cameraZ", 5));
  EXPECT_FLOAT_EQ(scene.property("cameraZ").toFloat(), 5.0f);
  // A default QSize is -1 by -1, which counts as empty.
  scene.setSize(QSize());
  EXPECT_EQ(scene.size(), QSize(320, 200)) << "an empty size is refused";
}

TEST_F(OffscreenView, SavesItsPicturesAndSettingsAndSaysWhyItCannot) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath("scene.png");
  ASSERT_TRUE(scene.saveImage(png, QSize(700, 300))) << scene.errorString().toStdString();
  QImage read = QImageReader(png).read();
  // QImage equality also compares formats, and a PNG may be read back in another one, so both
  // sides are converted first.
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
            scene.renderImage(QSize(700, 300)).convertToFormat(QImage::Format_RGB32));
  EXPECT_FALSE(scene.saveImage(dir.filePath("scene.unknown")));
  EXPECT_TRUE(scene.errorString().contains("scene.unknown")) << scene.errorString().toStdString();
  EXPECT_TRUE(scene.renderImage(QSize(0, 10)).isNull());
  EXPECT_FALSE(scene.errorString().isEmpty());

  const QString settings = dir.filePath("scene.txt");
  ASSERT_TRUE(scene.saveSettings(settings)) << scene.errorString().toStdString();
  // Gets none of kSettings directly: what it has in common with scene below must come from the
  // file or the defaults.
  OGLOffscreenView other(scene.size());
  ASSERT_TRUE(other.loadSettings(settings)) << other.errorString().toStdString();
  EXPECT_EQ(other.property("backgroundColor"), scene.property("backgroundColor"));
  EXPECT_EQ(other.property("cameraRotationY"), scene.property("cameraRotationY"));
  EXPECT_EQ(other.addModel(dir.filePath("missing.stl")), -1);
  EXPECT_TRUE(other.errorString().contains("missing.stl")) << other.errorString().toStdString();
}

TEST_F(OffscreenView, AHundredPicturesGrowTheProcessByLessThanOneMebibyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
#endif
  // Ten pictures first, so that what is allocated once and kept is already in the baseline.
  for (int i = 0; i < 10; ++i) ASSERT_FALSE(scene.renderImage(QSize(512, 384)).isNull());
  const long before = ResidentBytes();
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(scene.renderImage(QSize(512, 384)).isNull());
  // One picture of 512x384 at 4 bytes a pixel is 786432 bytes, so keeping the pixels of just two
  // would pass the limit of 1048576.
  EXPECT_LT(ResidentBytes() - before, 1L << 20);
}

}  // namespace
