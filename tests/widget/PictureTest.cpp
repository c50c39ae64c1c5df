// Pictures at any size from a widget that was never shown: on an X server, on
// a Wayland compositor and with no display at all (surfaceless EGL), checked
// by their pixels against the frame the same widget draws for the screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <string>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "components/figure/FramebufferApi.h"
#include "tests/support/GLDriver.h"

namespace {

constexpr QSize kWidgetSize(400, 250);  // the widget's own default size

// A lit, shaded scene with the axis cross: a tilted quad with a colour per
// corner and a line and points drawn at the default sizes.
class TScene {
 public:
  explicit TScene(OGLViewWidget& widget) {
    widget.resize(kWidgetSize);
    widget.setBackgroundColor(QColor(20, 30, 60));
    widget.setCoordinatesVisible(true);
    widget.setCameraPosition(QVector3D(0.3f, 0.4f, 3.0f));
    widget.setCameraRotation(QVector3D(12.0f, -20.0f, 0.0f));
    QObject::connect(&widget, &OGLViewWidget::paintScene, [] {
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
      glBegin(GL_POINTS);
      for (int i = 0; i < 8; ++i) glVertex3f(-0.8f + 0.2f * static_cast<float>(i), -0.8f, 0.3f);
      glEnd();
    });
  }
};

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

int PixelsNot(const QImage& image, QRgb background) {
  const QImage rgb = Rgb32(image);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) count += (rgb.pixel(x, y) & 0xffffff) != (background & 0xffffff);
  return count;
}

// How many pixels differ, and where the first is.
std::string DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  const QImage ra = Rgb32(a), rb = Rgb32(b);
  int count = 0;
  std::string first;
  for (int y = 0; y < ra.height(); ++y) {
    for (int x = 0; x < ra.width(); ++x) {
      if (ra.pixel(x, y) == rb.pixel(x, y)) continue;
      if (count++ == 0) {
        first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                QString::number(ra.pixel(x, y), 16).toStdString() + " against " +
                QString::number(rb.pixel(x, y), 16).toStdString();
      }
    }
  }
  return std::to_string(count) + " pixels differ" + first;
}

double Psnr(const QImage& a, const QImage& b) {
  const QImage ra = Rgb32(a), rb = Rgb32(b);
  double sum = 0.0;
  for (int y = 0; y < ra.height(); ++y) {
    for (int x = 0; x < ra.width(); ++x) {
      const QRgb p = ra.pixel(x, y), q = rb.pixel(x, y);
      const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
      sum += dr * dr + dg * dg + db * db;
    }
  }
  const double mse = sum / (3.0 * ra.width() * ra.height());
  return mse == 0.0 ? 1000.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The resident memory of the process, in bytes.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

class Pictures : public testing::Test {
 protected:
  ~Pictures() override { KeepGLDriverLoaded(); }
  QSize DeviceSize() const { return (QSizeF(widget.size()) * widget.devicePixelRatioF()).toSize(); }

  OGLViewWidget widget;
  TScene scene{widget};
};

TEST_F(Pictures, AtTheWidgetsSizeEqualTheFrameAndLeaveTheNextFrameUnchanged) {
  const QImage before = widget.grabFrame();
  ASSERT_FALSE(before.isNull());
  // Picking answers for the screen's frame, not for a picture's camera.
  QPoint on_quad;  // logical pixels, a little inside the first drawn one on the middle row
  const QImage frame = Rgb32(before);
  for (int x = 0; x < frame.width() && on_quad.isNull(); ++x)
    if (frame.pixel(x, frame.height() / 2) != qRgb(20, 30, 60))
      on_quad = (QPointF(x + 4, frame.height() / 2) / before.devicePixelRatio()).toPoint();
  const std::optional<QVector3D> point = widget.worldPointAt(on_quad);
  ASSERT_TRUE(point.has_value());
  const QImage picture = widget.renderImage(DeviceSize());
  ASSERT_EQ(picture.size(), DeviceSize());
  EXPECT_EQ(picture.format(), QImage::Format_RGBX8888);
  EXPECT_EQ(Rgb32(picture), Rgb32(before)) << "the picture is not the frame: " << DifferingPixels(picture, before);
  // Larger ones in between change nothing of what the screen shows next.
  ASSERT_FALSE(widget.renderImage(QSize(37, 211)).isNull());
  ASSERT_FALSE(widget.renderImage(DeviceSize() * 3).isNull());  // last: its wider points and lines would show
  EXPECT_EQ(widget.worldPointAt(on_quad), point);
  EXPECT_EQ(Rgb32(widget.grabFrame()), Rgb32(before)) << "the next frame changed";
  EXPECT_EQ(widget.view()->PictureScale(), 1.0);
  EXPECT_FALSE(widget.isVisible());
}

TEST_F(Pictures, InOrthographicEqualTheFrameAndKeepItsProjectionWhenLarger) {
  widget.setProjection(OGLViewWidget::Orthographic);
  const QImage frame = widget.grabFrame();
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(Rgb32(widget.renderImage(DeviceSize())), Rgb32(frame));
  // At twice the size, downsampled: the same picture, not a perspective one.
  const QImage big = widget.renderImage(DeviceSize() * 2);
  const QImage down = Rgb32(big).scaled(DeviceSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  widget.setProjection(OGLViewWidget::Perspective);
  const QImage perspective = Rgb32(widget.grabFrame());
  EXPECT_GE(Psnr(down, frame), 30.0);
  EXPECT_GT(Psnr(down, frame), Psnr(down, perspective));
}

TEST_F(Pictures, HaveExactlyTheSizeAskedFor) {
  const QRgb background = qRgb(20, 30, 60);
  for (const QSize size : {QSize(1, 1), QSize(1, 7), QSize(3, 5), QSize(333, 77), QSize(641, 479)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    const QImage picture = widget.renderImage(size);
    ASSERT_EQ(picture.size(), size);
    // Corners are background (for one pixel: the middle of the scene, never the background).
    if (size.width() > 2) {
      EXPECT_EQ(Rgb32(picture).pixel(0, 0), background);
      EXPECT_EQ(Rgb32(picture).pixel(size.width() - 1, size.height() - 1), background);
    }
  }
  EXPECT_NE(Rgb32(widget.renderImage(QSize(1, 1))).pixel(0, 0), background);
}

TEST_F(Pictures, ScaleTheAxisCrossAndTheDefaultSizesLikeTheScreen) {
  const QImage frame = widget.grabFrame();
  for (const int k : {2, 4}) {
    SCOPED_TRACE(k);
    const QImage big = widget.renderImage(DeviceSize() * k);
    ASSERT_EQ(big.size(), DeviceSize() * k);
    const QImage down = Rgb32(big).scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GE(Psnr(down, frame), 30.0);
  }
  // The axis cross alone: at 4 times the size, about 16 times the pixels.
  QObject::disconnect(&widget, &OGLViewWidget::paintScene, nullptr, nullptr);
  widget.setCameraRotation(QVector3D(20.0f, -30.0f, 0.0f));
  const QRgb background = qRgb(20, 30, 60);
  const int on_screen = PixelsNot(widget.grabFrame(), background);
  const int at_four = PixelsNot(widget.renderImage(DeviceSize() * 4), background);
  ASSERT_GT(on_screen, 50);
  const double ratio = static_cast<double>(at_four) / on_screen;
  EXPECT_GT(ratio, 12.0);
  EXPECT_LT(ratio, 20.0);
}

TEST_F(Pictures, BeyondTheLargestViewportAreDrawnInPartsWithoutSeams) {
  // A centred square, wider than one viewport: the parts' frusta must put its
  // edges where the whole frustum does, and its sides mirror each other.
  QObject::disconnect(&widget, &OGLViewWidget::paintScene, nullptr, nullptr);
  widget.setCoordinatesVisible(false);
  widget.setCameraPosition(QVector3D(0.0f, 0.0f, 5.0f));
  widget.setCameraRotation(QVector3D(0.0f, 0.0f, 0.0f));
  QObject::connect(&widget, &OGLViewWidget::paintScene, [] {
    glColor3f(1.0f, 1.0f, 1.0f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
  });
  GLint dims[2] = {};
  widget.makeCurrent();
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  widget.doneCurrent();
  const QSize size(dims[0] + 3617, 301);
  const QImage picture = Rgb32(widget.renderImage(size));
  ASSERT_EQ(picture.size(), size);
  const double half_x = size.width() / 2.0, half_y = size.height() / 2.0;
  const double t = std::tan(45.0 * M_PI / 360.0);
  const double reach_x = 0.2 / (t * size.width() / size.height()) * half_x;  // (1 / 5) / (t·aspect)
  const double reach_y = 0.2 / t * half_y;
  int left = -1, right = -1, top = -1, bottom = -1;
  const int mid_row = size.height() / 2, mid_column = size.width() / 2;
  for (int x = 0; x < size.width(); ++x) {
    if ((picture.pixel(x, mid_row) & 0xffffff) != 0xffffff) continue;
    if (left < 0) left = x;
    right = x;
  }
  for (int y = 0; y < size.height(); ++y) {
    if ((picture.pixel(mid_column, y) & 0xffffff) != 0xffffff) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  EXPECT_NEAR(left, half_x - reach_x, 1.0);
  EXPECT_NEAR(right + 1, half_x + reach_x, 1.0);
  EXPECT_NEAR(top, half_y - reach_y, 1.0);
  EXPECT_NEAR(bottom + 1, half_y + reach_y, 1.0);
  // Every row of the square is whole: no column of a part left out.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ASSERT_EQ(picture.pixel(x, y) & 0xffffff, 0xffffffu) << x << "," << y;
}

// A multisampled surface gives multisampled pictures, resolved before they
// are read, as the frame on screen is (with no display too, where the frame
// read back once gave one sample a pixel).
TEST(PicturesMultisampled, ResolveTheirSamplesLikeTheScreen) {
  OGLViewWidget widget;
  widget.setSamples(4);
  TScene scene(widget);
  const QImage frame = widget.grabFrame();
  ASSERT_FALSE(frame.isNull());
  if (widget.format().samples() < 2) GTEST_SKIP() << "no multisampled surface here";
  EXPECT_EQ(Rgb32(widget.renderImage(frame.size())), Rgb32(frame));
  const QImage big = widget.renderImage(frame.size() * 2);
  ASSERT_EQ(big.size(), frame.size() * 2);
  const QImage down = Rgb32(big).scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_GE(Psnr(down, frame), 30.0);
  KeepGLDriverLoaded();
}

TEST_F(Pictures, InsideTheFrameAreRefused) {
  QImage inside(1, 1, QImage::Format_RGB32);
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] { inside = widget.renderImage(QSize(8, 8)); });
  ASSERT_FALSE(widget.grabFrame().isNull());
  EXPECT_TRUE(inside.isNull());
  EXPECT_TRUE(widget.renderImage(QSize(0, 4)).isNull());
  EXPECT_FALSE(widget.view()->RenderProblem().empty());
}

TEST_F(Pictures, SaveInTheFormatOfTheExtensionWholeOrNotAtAll) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage reference = Rgb32(widget.renderImage(QSize(90, 70)));
  struct TCase {
    const char* name;
    const char* format;  // as Qt's readers name it
    bool exact;
  };
  for (const TCase c : {TCase{"a.png", "png", true}, TCase{"b.JPG", "jpeg", false}, TCase{"c.tiff", "tiff", true},
                        TCase{"d.webp", "webp", false}}) {
    SCOPED_TRACE(c.name);
    if (!QImageWriter::supportedImageFormats().contains(c.format)) continue;  // no such plugin here
    const QString path = dir.filePath(c.name);
    ASSERT_TRUE(widget.saveImage(path, QSize(90, 70))) << widget.errorString().toStdString();
    EXPECT_TRUE(widget.errorString().isEmpty());
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), c.format);
    const QImage read = reader.read();
    ASSERT_EQ(read.size(), QSize(90, 70));
    if (c.exact)
      EXPECT_EQ(Rgb32(read), reference);
    else
      EXPECT_GE(Psnr(read, reference), 25.0);
  }
  // Of the widget's own size by default.
  ASSERT_TRUE(widget.saveImage(dir.filePath("own.png")));
  EXPECT_EQ(QImage(dir.filePath("own.png")).size(), DeviceSize());

  // Failures: one line, and the file there stays as it was.
  const QString kept = dir.filePath("kept.png");
  ASSERT_TRUE(widget.saveImage(kept, QSize(5, 5)));
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray old = file.readAll();
  file.close();
  for (const auto& [path, size] :
       {std::pair{dir.filePath("kept.xyz"), QSize(5, 5)}, std::pair{dir.filePath("no/such/dir/a.png"), QSize(5, 5)},
        std::pair{kept, QSize(2000000, 2000000)}, std::pair{kept, QSize(0, 3)}}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(widget.saveImage(path, size));
    const QString error = widget.errorString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains('\n')) << error.toStdString();
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), QDir(dir.path()).entryList({"*.*"}, QDir::Files).size());
}

// Without framebuffer objects (turned off in process, as
// OGL_NO_FRAMEBUFFER_OBJECTS turns them off for a run), a picture larger than
// the widget is drawn in tiles of the widget's size in its back buffer: the
// picture the framebuffer objects give, its overlays (the gizmo, text at a
// point and at a world point, across the tiles' borders) each in one place.
TEST_F(Pictures, WithoutFramebufferObjectsAreDrawnInTilesOfTheWidgetsSize) {
  widget.setAxesGizmo(true);
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] {
    glColor3f(1.0f, 1.0f, 0.0f);
    widget.drawText(QPointF(180, 120), "Tiles meet here");
    widget.drawText(QVector3D(-0.1f, 0.05f, 0.0f), "and here");
  });
  struct TOff {
    TOff() { SetFramebufferObjectsOff(true); }
    ~TOff() { SetFramebufferObjectsOff(false); }
  };
  for (const double times : {2.5, 0.5}) {
    SCOPED_TRACE(times);
    const QSize size = (QSizeF(DeviceSize()) * times).toSize();
    const QImage with = widget.renderImage(size);
    QImage without;
    {
      const TOff off;
      without = widget.renderImage(size);
    }
    ASSERT_EQ(without.size(), size) << widget.view()->RenderProblem();
    ASSERT_EQ(with.size(), size);
    const std::string differing = DifferingPixels(with, without);
    SCOPED_TRACE(differing);
    // Where the rasteriser rounds an edge the other way in a tile: at most one pixel in two thousand.
    EXPECT_LE(std::stoi(differing), size.width() * size.height() / 2000);
    EXPECT_GE(Psnr(with, without), 40.0);
  }
}

TEST_F(Pictures, AHundredInALoopKeepTheProcessSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
#endif
  for (int i = 0; i < 10; ++i) ASSERT_FALSE(widget.renderImage(QSize(512, 384)).isNull());
  const long before = ResidentBytes();
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(widget.renderImage(QSize(512, 384)).isNull());
  EXPECT_LT(ResidentBytes() - before, 1L << 20);
}

// 1 GiB of picture: run alone (label large).
TEST(PicturesLarge, At16384x16384) {
  OGLViewWidget widget;
  TScene scene(widget);
  const QSize size(16384, 16384);
  const QImage picture = widget.renderImage(size);
  ASSERT_EQ(picture.size(), size) << widget.view()->RenderProblem();
  // Its middle is the scene, its corner the background, as at the widget's size.
  const QImage small = Rgb32(widget.renderImage(QSize(128, 128)));
  EXPECT_EQ(Rgb32(picture.copy(0, 0, 1, 1)).pixel(0, 0), small.pixel(0, 0));
  EXPECT_EQ(Rgb32(picture.copy(8192, 8192, 1, 1)).pixel(0, 0) == qRgb(20, 30, 60),
            small.pixel(64, 64) == qRgb(20, 30, 60));
  KeepGLDriverLoaded();
}

}  // namespace
