// oglform render, run as a user runs it: the demo's description on an Xvfb
// started for the command gives the demo's first frame; several views give one file each;
// failures give an exit status and a message.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "components/OGLView.h"
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "tests/demo/DemoPicture.h"
#include "tests/oglform/RunOglform.h"
#include "tests/support/GLDriver.h"

namespace {

// The demo's main window, shown on the test's display, and its first frame.
QImage DemoFirstFrame(QImage& on_screen) {
  TApplication app;
  app.Initialize();
  TForm1* form = nullptr;
  app.CreateForm(form);
  KeepGLDriverLoaded();
  form->Show();
  // The surface may be null, so the wait and the check below both test it first. The loop gives up
  // after 10 seconds instead of hanging the test.
  QWindow* surface = form->Tela3D->OwnSurface();
  QElapsedTimer t;
  t.start();
  while (!(surface && surface->isExposed()) && t.elapsed() < 10000) QTest::qWait(5);
  // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value; the
  // code goes on after a failure.
  EXPECT_TRUE(surface && surface->isExposed());
  const QImage frame = form->Tela3D->CaptureFrame();
  // The wait runs the event loop and leaves the display time to show the frame before the screen
  // is grabbed.
  QTest::qWait(50);
  // Window 0 is the whole screen, so the grab is cut to the rectangle the view covers, given in
  // global coordinates. It takes what is visible there: a window lying over the view would be in
  // the picture.
  const QPoint origin = form->Tela3D->Handle()->mapToGlobal(QPoint(0, 0));
  on_screen = QGuiApplication::primaryScreen()
                  ->grabWindow(0, origin.x(), origin.y(), frame.width(), frame.height())
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32);
  return frame;
}

TEST(OglformRender, DemoDescriptionOnAnXvfbOfItsOwnGivesTheDemosFirstFrame) {
  QTemporaryDir dir;
  const QString png = dir.filePath("tervalo.png");
  // As from a shell without a display, given one for the command alone.
  const TRun run = Oglform({"render", DEMO_DESCRIPTION, png}, /*with_display=*/false, WITH_XVFB);
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.trimmed(), png);
  const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
  ExpectDemoFirstFrame(rendered);

  // The very frame the program shows.
  QImage on_screen;
  const QImage demo = DemoFirstFrame(on_screen);
  EXPECT_EQ(demo, rendered);
  EXPECT_EQ(on_screen, rendered);
}

// A Wayland session without X: the command draws on the compositor and gives
// the picture it gives on X.
TEST(OglformRender, OnWaylandWithoutXGivesTheSamePicture) {
  QTemporaryDir dir;
  const QString on_x = dir.filePath("x.png");
  const QString on_wayland = dir.filePath("wayland.png");
  // The reference picture, drawn on the test's own display.
  const TRun x = Oglform({"render", DEMO_DESCRIPTION, on_x});
  ASSERT_EQ(x.status, 0) << x.err.toStdString();

  // No private X server to fall back on: an Xvfb that never starts comes first.
  QFile fake_xvfb(dir.filePath("Xvfb"));
  ASSERT_TRUE(fake_xvfb.open(QIODevice::WriteOnly));
  fake_xvfb.write("#!/bin/sh\nexit 1\n");
  // Closing flushes the script, and Linux refuses to execute a file that is still open for
  // writing.
  fake_xvfb.close();
  fake_xvfb.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  // Oglform copies this process's environment when it starts the tool, so the changed PATH has to
  // be in place before the call. It is restored right after, ahead of the assertions, so that a
  // failing one cannot leave the fake server on the PATH of later tests.
  qputenv("PATH", dir.path().toLocal8Bit() + ":" + path);
  const TRun wayland = Oglform({"render", DEMO_DESCRIPTION, on_wayland}, /*with_display=*/false, WITH_WESTON);
  qputenv("PATH", path);
  ASSERT_EQ(wayland.status, 0) << wayland.err.toStdString();
  EXPECT_EQ(wayland.out.trimmed(), on_wayland);
  EXPECT_EQ(wayland.err, "");
  const QImage rendered(on_wayland);
  // Two null images compare equal, so without this check two unreadable files would pass as the
  // same picture.
  ASSERT_FALSE(rendered.isNull());
  EXPECT_EQ(rendered, QImage(on_x));
}

// No display answers: the command draws with none at all (Mesa's surfaceless
// EGL), starts no server of its own, and gives the picture an Xvfb gives.
TEST(OglformRender, WithNoDisplayAnsweringDrawsWithNoneAndGivesTheSamePicture) {
  QTemporaryDir dir;
  const QString on_xvfb = dir.filePath("xvfb.png");
  // The reference comes first, while the PATH still leads to the real Xvfb.
  const TRun x = Oglform({"render", DEMO_DESCRIPTION, on_xvfb}, /*with_display=*/false, WITH_XVFB);
  ASSERT_EQ(x.status, 0) << x.err.toStdString();

  // Servers that say they were started, and never start.
  const QString started = dir.filePath("started");
  for (const char* server : {"Xvfb", "Xwayland", "weston", "xvfb-run"}) {
    QFile fake(dir.filePath(server));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // Each fake appends its own name to the file, so one check after all the cases covers every
    // server and every case.
    fake.write(("#!/bin/sh\necho $0 >>" + started + "\nexit 1\n").toLocal8Bit());
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  // This goes to the tool through the environment argument, so the test's own PATH stays as it is.
  // Oglform splits a setting at its first '=', so a later one in the value does no harm.
  const QString path = "PATH=" + dir.path() + ":" + qEnvironmentVariable("PATH");
  struct Case {
    const char* what;
    QStringList environment;
  };
  // Oglform removes the display variables first and then adds these, so each case has just the
  // display it names. The Wayland case points the runtime folder at the scratch folder, which has
  // no socket called nosuch.
  const Case cases[] = {
      {"no display named", {}},
      {"an X display that is not there", {"DISPLAY=:987"}},
      {"a Wayland display that is not there", {"WAYLAND_DISPLAY=nosuch", "XDG_RUNTIME_DIR=" + dir.path()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString png = dir.filePath("none.png");
    // Without this, a run that wrote nothing could pass on the picture of the case before.
    QFile::remove(png);
    const TRun run = Oglform({"render", DEMO_DESCRIPTION, png}, /*with_display=*/false, {},
                             c.environment + QStringList{path});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), png);
    EXPECT_EQ(run.err, "");
    const QImage rendered(png);
    ExpectDemoFirstFrame(rendered);
    EXPECT_EQ(rendered, QImage(on_xvfb));
  }
  EXPECT_FALSE(QFile::exists(started)) << "a server was started";
}

TEST(OglformRender, SeveralViewsGiveOneFileEachByName) {
  QTemporaryDir dir;
  const QString description = dir.filePath("two.dfm");
  QFile f(description);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The form's size differs from both views, so the sizes checked below can only be the views'
  // own. Neither view has a model to draw, which leaves the background colour at the centre.
  f.write(
      "object Two: TForm\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  object Left: TOGLView\n"
      "    Width = 100\n"
      "    Height = 80\n"
      "    BackgroundColor = clRed\n"
      "    Camera = Cam\n"
      "  end\n"
      "  object TOGLView\n"  // unnamed, and without a camera
      "    Left = 120\n"
      "    Width = 60\n"
      "    Height = 40\n"
      "    BackgroundColor = clBlue\n"
      "  end\n"
      "  object Cam: TOGLCamera\n"
      "  end\n"
      "end\n");
  f.close();
  const TRun run = Oglform({"render", description, dir.filePath("out.png")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  struct Expected {
    const char* file;
    QSize size;
    QRgb colour;
  };
  // A named view adds its name to the output's base name, an unnamed one its place among the
  // views: the second gives out-2.png.
  for (const Expected& e :
       {Expected{"out-Left.png", {100, 80}, qRgb(255, 0, 0)}, Expected{"out-2.png", {60, 40}, qRgb(0, 0, 255)}}) {
    const QImage image(dir.filePath(e.file));
    ASSERT_FALSE(image.isNull()) << e.file << "\n" << run.out.toStdString();
    EXPECT_EQ(image.size(), e.size) << e.file;
    // Setting the alpha bits makes the comparison one of colour alone, as qRgb gives an opaque
    // value.
    EXPECT_EQ(image.pixel(e.size.width() / 2, e.size.height() / 2) | 0xff000000, e.colour) << e.file;
  }
  // With several views, the name given on the command line is only a pattern and no file of that
  // name is written.
  EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
}

TEST(OglformRender, AModelNamedRelativelyIsReadBesideTheDescriptionAndDrawn) {
  QTemporaryDir dir;
  QFile square(dir.filePath("square.ply"));
  ASSERT_TRUE(square.open(QIODevice::WriteOnly));
  // One red quad from -1 to 1 in X and Y at Z = 0, facing the camera, which the description below
  // puts at Z = 4.
  square.write(
      "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
      "property uchar red\nproperty uchar green\nproperty uchar blue\nelement face 1\n"
      "property list uchar int vertex_indices\nend_header\n"
      "-1 -1 0 255 0 0\n1 -1 0 255 0 0\n1 1 0 255 0 0\n-1 1 0 255 0 0\n4 0 1 2 3\n");
  square.close();
  const QString description = dir.filePath("model.dfm");
  QFile f(description);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Lighting is off so that the vertex colour reaches the picture unshaded and can be compared
  // exactly.
  f.write(
      "object Scene: TForm\n"
      "  Width = 120\n"
      "  Height = 100\n"
      "  object V: TOGLView\n"
      "    Width = 120\n"
      "    Height = 100\n"
      "    Camera = Cam\n"
      "    Lighting = False\n"
      "  end\n"
      "  object Cam: TOGLCamera\n"
      "    Position.Z = 4.0\n"
      "  end\n"
      "  object Square: TOGLModel\n"
      "    FileName = 'square.ply'\n"
      "    View = V\n"
      "  end\n"
      "end\n");
  f.close();
  // Run from elsewhere: the name is the description's folder's, not the current one's.
  const TRun run = Oglform({"render", description, dir.filePath("out.png")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QImage image(dir.filePath("out.png"));
  ASSERT_FALSE(image.isNull());
  // (60, 50) is the middle of the 120x100 picture, on the square; (2, 2) lies in the corner,
  // outside it. The second check shows that the red is the model and not a filled view.
  EXPECT_EQ(image.pixel(60, 50) | 0xff000000, qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(2, 2) | 0xff000000, qRgb(0, 0, 0));
}

TEST(OglformRender, FailuresExitNonZeroWithAMessage) {
  QTemporaryDir dir;
  const QString no_view = dir.filePath("camera.dfm");
  QFile f(no_view);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A valid description that has a camera but no view.
  f.write("object Cam: TOGLCamera\nend\n");
  f.close();
  // Wider than any buffer surfaceless EGL offers (4096 pixels with llvmpipe).
  const QString wide = dir.filePath("wide.dfm");
  QFile w(wide);
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  w.write("object Wide: TForm\n  object View: TOGLView\n    Width = 20000\n    Height = 10\n  end\nend\n");
  w.close();
  struct Case {
    const char* what;
    QStringList args;
    int status;
    const char* message;
    // The default lets a case leave this out. Only the wide view turns it off, since the width
    // limit it runs into is that of drawing without a display.
    bool with_display = true;
  };
  // The option cases use the file without a view, which by itself would end with status 1. Their
  // status 2 therefore shows that the command line is refused before that failure is reported.
  const Case cases[] = {
      {"no view", {"render", no_view, dir.filePath("x.png")}, 1, "holds no view"},
      {"missing file", {"render", dir.filePath("none.dfm"), dir.filePath("x.png")}, 1, "cannot open"},
      {"unwritable output", {"render", DEMO_DESCRIPTION, dir.filePath("no/such/dir/x.png")}, 1, "cannot write"},
      {"one argument", {"render", no_view}, 2, "render takes FILE and OUT.png"},
      {"a view too wide to draw with no display", {"render", wide, dir.filePath("x.png")}, 1, "drew nothing", false},
      {"an empty size", {"render", "--size", "0x3", no_view, dir.filePath("x.png")}, 2, "--size takes WxH"},
      {"a size that is no size", {"render", "--size", "12x", no_view, dir.filePath("x.png")}, 2, "--size takes WxH"},
      {"a size too large", {"render", "--size", "65537x2", no_view, dir.filePath("x.png")}, 2, "--size takes WxH"},
      {"a scale of 0", {"render", "--scale", "0", no_view, dir.filePath("x.png")}, 2, "--scale takes"},
      {"a scale that is no number", {"render", "--scale", "2x", no_view, dir.filePath("x.png")}, 2, "--scale takes"},
      {"size and scale", {"render", "--size", "4x4", "--scale", "2", no_view, dir.filePath("x.png")}, 2, "not both"},
      {"a size with no value", {"render", no_view, dir.filePath("x.png"), "--size"}, 2, "--size takes a value"},
  };
  for (const Case& c : cases) {
    const TRun run = Oglform(c.args, c.with_display);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_TRUE(run.err.contains(c.message)) << c.what << ": " << run.err.toStdString();
    // The one-line rule is checked for failures of the work itself, not for a refused command
    // line.
    if (c.status == 1) {
      EXPECT_EQ(run.err.count('\n'), 1) << c.what << ": " << run.err.toStdString();
    }
  }
  // Nearly all cases name this same output, so one check at the end shows that none of them left a
  // picture.
  EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
}

// Pictures at a size of their own, on the test's X server and with no display
// at all: exactly the size asked for, the view's own times the scale, and the
// picture at the view's own size the frame itself.
TEST(OglformRender, SizeAndScaleGivePicturesOfExactlyThatSize) {
  QTemporaryDir dir;
  const QString frame_png = dir.filePath("frame.png");
  // With neither --size nor --scale, this is the view's own frame, the reference for the sizes
  // below.
  ASSERT_EQ(Oglform({"render", DEMO_DESCRIPTION, frame_png}).status, 0);
  const QImage frame = QImage(frame_png).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(frame.isNull());
  struct Case {
    QStringList option;
    QSize size;
  };
  // The sizes include a single pixel and odd, very unequal sides. Half scale rounds up, so a side
  // of 301 would give 151 and one of 300 gives 150. The last case asks for the frame's own size by
  // number.
  const Case cases[] = {
      {{"--size", "1x1"}, {1, 1}},
      {{"--size", "3x5"}, {3, 5}},
      {{"--size", "1001x17"}, {1001, 17}},
      {{"--scale", "2"}, frame.size() * 2},
      {{"--scale", "0.5"}, {(frame.width() + 1) / 2, (frame.height() + 1) / 2}},
      {{"--size", QString("%1x%2").arg(frame.width()).arg(frame.height())}, frame.size()},
  };
  for (const bool with_display : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((c.option.join(' ') + (with_display ? " on X" : " with no display")).toStdString());
      const QString png = dir.filePath("sized.png");
      QFile::remove(png);
      // The reference was drawn on the test's display, so the runs without one are also held to
      // that picture.
      const TRun run = Oglform(QStringList{"render"} + c.option + QStringList{DEMO_DESCRIPTION, png}, with_display);
      ASSERT_EQ(run.status, 0) << run.err.toStdString();
      EXPECT_EQ(run.err, "") << "no progress bar where standard error is no terminal";
      const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(picture.size(), c.size);
      // Only at the frame's own size can the pixels be compared; the other cases check the size
      // alone.
      if (c.size == frame.size()) {
        EXPECT_EQ(picture, frame);
      }
    }
  }
}

// Above 8192 pixels a side, on a terminal, the tiles are counted on standard error.
TEST(OglformRender, LargePicturesShowProgressOnATerminal) {
  if (QStandardPaths::findExecutable("script").isEmpty()) GTEST_SKIP() << "no script(1) to give a terminal";
  QTemporaryDir dir;
  const QString png = dir.filePath("wide.png");
  // 9000 is past the 8192 limit in width only, and a height of 20 keeps the picture small. The
  // quotes are for the shell that script runs the command in.
  const QString command = QString("'%1' render --size 9000x20 '%2' '%3'").arg(OGLFORM_PATH, DEMO_DESCRIPTION, png);
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LSAN_OPTIONS", "detect_leaks=0");  // as for every run of the tool here (RunOglform.h)
  p.setProcessEnvironment(env);
  // The tool needs a terminal on standard error to show progress, and script provides one. Its -e
  // passes on the tool's exit status for the check below.
  p.start("script", {"-qec", command, "/dev/null"});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("3/3 tiles")) << out.toStdString();
  // The tiles have to come together as one picture of the full size asked for.
  EXPECT_EQ(QImage(png).size(), QSize(9000, 20));
}

}  // namespace
