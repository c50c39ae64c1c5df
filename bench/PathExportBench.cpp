// A camera path's export: `oglform render --path 0..0.98 --fps 50 --size
// 1280x720 FILE DIR/` (50 frames: each pose set, the picture drawn, encoded as
// PNG and written whole), timed as a user runs it, against as many plain
// renderImage calls of a never-shown widget at that size with the same scene
// (the axis cross, the same camera and path). The sides alternate, export and
// pictures, and the median of each round's ratio is printed with each side's
// frames per second; a third side encodes each picture as PNG in memory too,
// which tells the export's encoding from its drawing.
//
// With QT_QPA_PLATFORM unset both draw with no display (Qt's offscreen
// platform, surfaceless EGL; oglform falls back to it by itself):
//   build/release/bench/path_export_bench
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/Median.h"
#include "components/OGLCameraPath.h"
#include "components/OGLViewWidget.h"

namespace {

constexpr int kFrames = 50;  // 0 to 0.98 s at 50 frames a second
const QSize kPicture(1280, 720);
const QSize kView(640, 360);

const TCameraKeyFrame kKeys[] = {
    {0.0, {{-1.0, 0.2, 3.0}, {0.0, -20.0, 0.0}}, {}, TCameraProjection::Perspective},
    {0.6, {{0.4, -0.3, 2.5}, {10.0, 15.0, 0.0}}, {}, TCameraProjection::Perspective},
    {1.0, {{1.0, 0.1, 3.5}, {0.0, 25.0, 0.0}}, {}, TCameraProjection::Perspective},
};

// The view, its camera at the first key and the path, as oglform reads them.
QByteArray Description() {
  QByteArray d = "object Form: TForm\n  Width = 640\n  Height = 360\n"
                 "  object View: TOGLView\n    Width = 640\n    Height = 360\n    Camera = Cam\n"
                 "    Coordinates.Visible = True\n  end\n"
                 "  object Cam: TOGLCamera\n    Position.X = -1\n    Position.Y = 0.2\n    Position.Z = 3\n"
                 "    Rotation.Y = -20\n  end\n"
                 "  object Path: TOGLCameraPath\n    Camera = Cam\n";
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const QByteArray key = "    Key" + QByteArray::number(int(i));
    const TCameraKeyFrame& k = kKeys[i];
    d += key + "Time = " + QByteArray::number(k.time) + "\n" + key + "PositionX = " +
         QByteArray::number(k.pose.position.x) + "\n" + key + "PositionY = " + QByteArray::number(k.pose.position.y) +
         "\n" + key + "PositionZ = " + QByteArray::number(k.pose.position.z) + "\n" + key + "RotationX = " +
         QByteArray::number(k.pose.rotation.x) + "\n" + key + "RotationY = " + QByteArray::number(k.pose.rotation.y) +
         "\n";
  }
  return d + "  end\nend\n";
}

double Export(const QString& description, const QString& out) {
  QDir(out).removeRecursively();
  QProcess oglform;
  QElapsedTimer clock;
  clock.start();
  oglform.start(OGLFORM_PATH, {"render", "--path", "0..0.98", "--fps", "50", "--size", "1280x720", description,
                               out + "/"});
  if (!oglform.waitForFinished(600000) || oglform.exitCode() != 0 ||
      QDir(out).entryList({"frame-*.png"}, QDir::Files).size() != kFrames) {
    std::fprintf(stderr, "path_export_bench: the export failed: %s\n", oglform.readAllStandardError().constData());
    std::exit(1);
  }
  return clock.nsecsElapsed() * 1e-9;
}

// The pictures alone, or encoded as PNG in memory too (what the export adds
// before writing each file).
double Pictures(OGLViewWidget& widget, bool encoded) {
  QElapsedTimer clock;
  clock.start();
  for (int k = 0; k < kFrames; ++k) {
    widget.setPathTime(k / 50.0);
    const QImage picture = widget.renderImage(kPicture);
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || (encoded && (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")))) {
      std::fprintf(stderr, "path_export_bench: no picture\n");
      std::exit(1);
    }
  }
  return clock.nsecsElapsed() * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString description = dir.filePath("path.dfm");
  QFile file(description);
  if (!file.open(QIODevice::WriteOnly) || file.write(Description()) < 0) return 1;
  file.close();

  OGLViewWidget widget;
  widget.resize(kView);
  widget.setCoordinatesVisible(true);
  for (const TCameraKeyFrame& key : kKeys) widget.cameraPath()->InsertKeyFrame(key);
  Pictures(widget, false);  // the first context and the driver's warm-up outside the rounds

  // Side by side: export, pictures, pictures encoded, export, pictures...
  constexpr int kRounds = 5;
  std::vector<double> exported, pictures, encoded, ratio, encoded_ratio;
  for (int round = 0; round < kRounds; ++round) {
    exported.push_back(Export(description, dir.filePath("frames")));
    pictures.push_back(Pictures(widget, false));
    encoded.push_back(Pictures(widget, true));
    ratio.push_back(exported.back() / pictures.back());
    encoded_ratio.push_back(exported.back() / encoded.back());
  }
  std::printf("platform %s, %d frames of %dx%d\n", qPrintable(QGuiApplication::platformName()), kFrames,
              kPicture.width(), kPicture.height());
  std::printf("export (oglform render --path): %.2f s, %.1f frames/s\n", Median(exported),
              kFrames / Median(exported));
  std::printf("renderImage in process:         %.2f s, %.1f frames/s\n", Median(pictures),
              kFrames / Median(pictures));
  std::printf("renderImage and PNG in memory:   %.2f s, %.1f frames/s\n", Median(encoded),
              kFrames / Median(encoded));
  std::printf("median ratio export / renderImage: %.2f\n", Median(ratio));
  std::printf("median ratio export / renderImage and PNG: %.2f\n", Median(encoded_ratio));
  return 0;
}
