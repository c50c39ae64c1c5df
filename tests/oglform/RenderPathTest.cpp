// oglform render --path, run as a user runs it: frame k of the export is the
// picture of the camera at the path's pose at FROM + k/N seconds (compared
// with a still of that pose, pixel for pixel), there are as many frames as
// times up to TO, a widget's settings file exports its own path, and a bad
// command line is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "components/OGLCameraPath.h"
#include "components/OGLViewWidget.h"
#include "components/path/PathFrames.h"
#include "tests/oglform/RunOglform.h"

namespace {

// Two poses far apart, the axis cross at the origin as the marker.
const TCameraKeyFrame kKeys[] = {
    {0.0, {{-1.0, 0.2, 3.0}, {0.0, -20.0, 0.0}}, {}, TCameraProjection::Perspective},
    {0.6, {{0.4, -0.3, 2.5}, {10.0, 15.0, 0.0}}, {}, TCameraProjection::Perspective},
    {1.0, {{1.0, 0.1, 3.5}, {0.0, 25.0, 0.0}}, {}, TCameraProjection::Perspective},
};

// Seventeen significant digits bring a double back unchanged when the text is parsed, so the tool
// works with the same value as the test: 0.1 becomes 0.10000000000000001. The longest such text,
// with sign, point and a three-digit exponent, is 24 characters and fits the buffer.
std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A view and a camera at `pose`, and the path when `with_path`.
std::string Description(const TEyePose& pose, bool with_path) {
  // The view is 64x48 here, so a test that wants another picture size has to pass --size, and pass
  // the same one to both runs it compares.
  std::string d =
      "object Form: TForm\n  Width = 64\n  Height = 48\n"
      "  object View: TOGLView\n    Width = 64\n    Height = 48\n    Camera = Cam\n"
      "    Coordinates.Visible = True\n  end\n"
      "  object Cam: TOGLCamera\n";
  // The camera holds floats: written as the float the path would write.
  const auto f = [](double v) { return Number(static_cast<float>(v)); };
  // Through the float, 0.2 is written as 0.20000000298023224. The keys below are written as the
  // doubles they are, so only the camera's own pose is rounded here.
  d += "    Position.X = " + f(pose.position.x) + "\n    Position.Y = " + f(pose.position.y) +
       "\n    Position.Z = " + f(pose.position.z) + "\n    Rotation.X = " + f(pose.rotation.x) +
       "\n    Rotation.Y = " + f(pose.rotation.y) + "\n    Rotation.Z = " + f(pose.rotation.z) + "\n  end\n";
  if (with_path) {
    d += "  object Path: TOGLCameraPath\n    Camera = Cam\n";
    // Each key becomes a group of numbered properties, Key0Time, Key0PositionX and so on. Only
    // rotation about X and Y is written, and no projection, so kKeys has to keep Rotation.Z at 0
    // and the projection the same throughout; otherwise the file and the path built in the test
    // would hold different keys.
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
      const std::string key = "    Key" + std::to_string(i);
      const TCameraKeyFrame& k = kKeys[i];
      d += key + "Time = " + Number(k.time) + "\n" + key + "PositionX = " + Number(k.pose.position.x) + "\n" + key +
           "PositionY = " + Number(k.pose.position.y) + "\n" + key + "PositionZ = " + Number(k.pose.position.z) + "\n" +
           key + "RotationX = " + Number(k.pose.rotation.x) + "\n" + key + "RotationY = " + Number(k.pose.rotation.y) +
           "\n";
    }
    d += "  end\n";
  }
  return d + "end\n";
}

void WriteFile(const QString& path, const std::string& text) {
  // A failed ASSERT here leaves only this helper, and the calling test goes on. The file is
  // flushed and closed when f goes out of scope, so the text is on disk before the tool is
  // started.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), qint64(text.size()));
}

// QImage counts pictures of different formats as unequal, so both sides of a comparison go through
// this one format. An unreadable file gives a null image, and two null images are equal, so check
// a size or a status before relying on equality.
QImage Picture(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

TEST(OglformRenderPath, FrameKIsTheStillOfThePoseAtFromPlusKOverN) {
  QTemporaryDir dir;
  const QString description = dir.filePath("path.dfm");
  WriteFile(description, Description(kKeys[0].pose, true));
  // The same keys are held in this process, as the reference that gives the expected pose for each
  // frame time.
  TOGLCameraPath path(nullptr);
  for (const TCameraKeyFrame& key : kKeys) ASSERT_GE(path.InsertKeyFrame(key), 0);

  struct Case {
    double from, to, fps;
    int frames;
  };
  // Both ends on a frame; an end between frames; times before and after the keyframes.
  for (const Case c : {Case{0.0, 1.0, 5.0, 6}, Case{0.1, 0.8, 3.0, 3}, Case{-0.5, 1.5, 2.0, 5}}) {
    SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " at " + std::to_string(c.fps));
    // Start and rate together differ for each case, so no case finds another's frames in its
    // folder. The check after the loop reads the first case's folder by this name, frames-0-5.
    const QString out = dir.filePath("frames-" + QString::number(c.from) + "-" + QString::number(c.fps));
    const TRun run = Oglform({"render", "--path", QString::fromStdString(Number(c.from) + ".." + Number(c.to)), "--fps",
                              QString::number(c.fps), "--size", "96x64", description, out + "/"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "") << "no progress where standard error is no terminal";
    // Five padded digits make the order by name the order of the frames, so written[k] below is
    // frame k.
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), c.frames) << written.join(' ').toStdString();
    for (int k = 0; k < c.frames; ++k) {
      SCOPED_TRACE(k);
      const QString name = QString::asprintf("frame-%05d.png", k);
      ASSERT_EQ(written[k], name);
      const QImage frame = Picture(QDir(out).filePath(name));
      ASSERT_EQ(frame.size(), QSize(96, 64));
      const QString still = dir.filePath("still.dfm");
      // The still has no path, only a camera standing at the pose. Both still files are
      // overwritten for each frame; the status check below keeps a failed run from leaving the
      // previous still to be compared.
      WriteFile(still, Description(path.PoseAt(camera_path::FrameTime(c.from, c.fps, k)).pose, false));
      const QString still_png = dir.filePath("still.png");
      ASSERT_EQ(Oglform({"render", "--size", "96x64", still, still_png}).status, 0);
      EXPECT_EQ(frame, Picture(still_png)) << "not the pose of its time";
    }
  }
  // The poses differ: a frame that ignored the path would pass the above at one pose only.
  EXPECT_NE(Picture(dir.filePath("frames-0-5/frame-00000.png")), Picture(dir.filePath("frames-0-5/frame-00005.png")));
}

TEST(OglformRenderPath, AWidgetsSettingsFileExportsItsPathOnTheWidgetsCamera) {
  QTemporaryDir dir;
  // The widget is not shown. Each addKeyFrame follows a camera move, so the keys at 0 and 2
  // seconds differ in X, from -1 to 1.
  OGLViewWidget widget;
  widget.resize(40, 30);
  widget.setCoordinatesVisible(true);
  widget.setCameraPosition({-1, 0, 3});
  widget.addKeyFrame(0);
  widget.setCameraPosition({1, 0, 3});
  widget.addKeyFrame(2);
  const QString settings = dir.filePath("settings.dfm");
  ASSERT_TRUE(widget.saveSettings(settings)) << widget.errorString().toStdString();
  // At 1.5 frames a second the times are 0, 0.667, 1.333 and 2, four frames with the last exactly
  // on TO.
  const TRun run = Oglform({"render", "--path", "0..2", "--fps", "1.5", settings, dir.filePath("out")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QStringList written = QDir(dir.filePath("out")).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(written, (QStringList{"frame-00000.png", "frame-00001.png", "frame-00002.png", "frame-00003.png"}));
  EXPECT_NE(Picture(dir.filePath("out/frame-00000.png")), Picture(dir.filePath("out/frame-00003.png")));
}

TEST(OglformRenderPath, ABadCommandLineOrFileIsRefusedWithOneLine) {
  QTemporaryDir dir;
  const QString with_path = dir.filePath("path.dfm");
  WriteFile(with_path, Description(kKeys[0].pose, true));
  const QString without_path = dir.filePath("still.dfm");
  WriteFile(without_path, Description(kKeys[0].pose, false));
  const QString out = dir.filePath("out");
  struct Case {
    const char* name;
    QStringList args;
    int status;
    const char* message;
  };
  // Status 2 stands for a command line refused as such, 1 for a request that is well formed but
  // cannot be met: 0..1e12 is a valid range, yet at 1000 a second it asks for about 1e15 frames.
  const Case cases[] = {
      {"no fps", {"render", "--path", "0..1", with_path, out}, 2, "--path and --fps go together"},
      {"backwards", {"render", "--path", "1..0", "--fps", "5", with_path, out}, 2, "--path takes FROM..TO"},
      {"no range", {"render", "--path", "1", "--fps", "5", with_path, out}, 2, "--path takes FROM..TO"},
      {"not finite", {"render", "--path", "0..inf", "--fps", "5", with_path, out}, 2, "--path takes FROM..TO"},
      {"zero fps", {"render", "--path", "0..1", "--fps", "0", with_path, out}, 2, "--fps takes"},
      {"too many frames", {"render", "--path", "0..1e12", "--fps", "1000", with_path, out}, 1, "too many frames"},
      {"no path", {"render", "--path", "0..1", "--fps", "5", without_path, out}, 1, "holds no camera path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRun run = Oglform(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    // The cases share one output folder, so a folder made by one of them also fails the cases
    // after it.
    EXPECT_FALSE(QDir(out).exists()) << "frames written";
  }
}

// On a terminal, the frames are counted on standard error.
TEST(OglformRenderPath, AnExportShowsItsProgressOnATerminal) {
  if (QStandardPaths::findExecutable("script").isEmpty()) GTEST_SKIP() << "no script(1) to give a terminal";
  QTemporaryDir dir;
  const QString description = dir.filePath("path.dfm");
  WriteFile(description, Description(kKeys[0].pose, true));
  // script hands this string to a shell, hence the quotes around the paths.
  const QString command = QString("'%1' render --path 0..1 --fps 3 '%2' '%3'")
                              .arg(OGLFORM_PATH, description, dir.filePath("out"));
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LSAN_OPTIONS", "detect_leaks=0");
  p.setProcessEnvironment(env);
  // With -e, script exits with the command's own status, and -q leaves out its start and end
  // messages. It copies what the terminal shows to its standard output, so the tool's standard
  // error is read from there; the transcript goes to /dev/null.
  p.start("script", {"-qec", command, "/dev/null"});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString text = QString::fromLocal8Bit(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << text.toStdString();
  // From 0 to 1 at 3 a second is 0, 1/3, 2/3 and 1, so the last count is 4 of 4.
  EXPECT_TRUE(text.contains("frame 4/4")) << text.toStdString();
}

}  // namespace
