// The installed oglform, copied out of its prefix, renders the
// demonstration's description with no display at all, while neither the
// source tree nor the build tree can be seen: nothing of them is needed once
// installed, and no server is started for it. The installed oglview draws a
// model the same way, through the importer installed beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/demo/DemoPicture.h"

namespace {

int ExitStatus(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

struct TCommand {
  QString program;
  QStringList args;
};

// Where a mount namespace of our own can be made, `command` runs in one with
// an empty folder mounted over the source tree and over the build tree.
TCommand WithTreesHidden(const QString& empty, const TCommand& command) {
  if (ExitStatus("unshare", {"-rm", "--propagation", "private", "true"}) != 0) {
    std::printf("no mount namespace here: the source and build trees stay in sight\n");
    return command;
  }
  // The build tree first: it may lie inside the source tree.
  const QString hide = R"(mount --bind "$1" "$3" && mount --bind "$1" "$2" || exit 97
[ ! -e "$2/CMakeLists.txt" ] && [ ! -e "$3/CMakeCache.txt" ] || exit 98
shift 3
exec "$@")";
  return {"unshare", QStringList{"-rm", "--propagation", "private", "sh", "-c", hide, "sh", empty, SOURCE_DIR,
                                 BUILD_DIR, command.program} +
                         command.args};
}

TEST(InstalledOglform, RendersTheDemoWithNoDisplayAndNoTree) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  ASSERT_FALSE(work.path().startsWith(SOURCE_DIR) || work.path().startsWith(BUILD_DIR));
  const QString prefix = work.filePath("prefix");
  ASSERT_EQ(ExitStatus("cp", {"-a", qEnvironmentVariable("PREFIX"), prefix}), 0);
  const QString description = work.filePath("Unit1.dfm");
  ASSERT_TRUE(QFile::copy(DEMO_DESCRIPTION, description));
  ASSERT_TRUE(QDir(work.path()).mkdir("empty"));
  const QString png = work.filePath("Unit1.png");

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
    env.remove(name);
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(work.path());
  const TCommand render = WithTreesHidden(work.filePath("empty"),
                                          {prefix + "/bin/oglform", {"render", description, png}});
  p.start(render.program, render.args);
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString err = p.readAllStandardError();
  ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
  EXPECT_EQ(QString(p.readAllStandardOutput()).trimmed(), png);
  EXPECT_EQ(err, "");
  ExpectDemoFirstFrame(QImage(png));
}

// Runs `program` with no display named, in `folder`, with the trees hidden.
struct TResult {
  int status = -1;
  QString err;
};
TResult RunWithNoDisplay(const QString& folder, const TCommand& command) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "OGL_MODEL_IMPORTER"})
    env.remove(name);
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  const TCommand hidden = WithTreesHidden(folder + "/empty", command);
  p.start(hidden.program, hidden.args);
  if (!p.waitForFinished(60000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

TEST(InstalledOglview, SnapshotsAModelWithNoDisplayAndNoTree) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString prefix = work.filePath("prefix");
  ASSERT_EQ(ExitStatus("cp", {"-a", qEnvironmentVariable("PREFIX"), prefix}), 0);
  ASSERT_TRUE(QDir(work.path()).mkdir("empty"));
  EXPECT_TRUE(QFile::exists(prefix + "/share/man/man1/oglview.1.gz"));
  EXPECT_TRUE(QFile::exists(prefix + "/share/applications/oglview.desktop"));
  QFile cube(work.filePath("cube.obj"));
  ASSERT_TRUE(cube.open(QIODevice::WriteOnly));
  cube.write(
      "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
      "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  cube.close();

  const QString png = work.filePath("cube.png");
  const TResult good = RunWithNoDisplay(work.path(), {prefix + "/bin/oglview",
                                                      {"--snapshot", png, "--size", "200x150", "cube.obj"}});
  ASSERT_EQ(good.status, 0) << good.err.toStdString();
  EXPECT_EQ(good.err, "");
  const QImage image(png);
  ASSERT_EQ(image.size(), QSize(200, 150));
  // The fitted cube's front face, lit from the front, on the black background.
  const QRgb face = image.pixel(100, 75);
  EXPECT_GT(qGray(face), 60);
  EXPECT_NEAR(qRed(face), qBlue(face), 8);
  EXPECT_EQ(image.pixel(2, 2) | 0xff000000, qRgb(0, 0, 0));

  // A file that is no model: one line, exit 1, no picture.
  const QString none = work.filePath("none.png");
  const TResult bad = RunWithNoDisplay(work.path(), {prefix + "/bin/oglview", {"--snapshot", none, "/dev/zero"}});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "oglview: /dev/zero: cannot read the model: it is not a regular file\n");
  EXPECT_FALSE(QFile::exists(none));
}

}  // namespace
