// OGLViewWidget's settings files where the file system fights back: a full
// and a read-only one (tmpfs mounts of the test's own, see
// tests/support/with-private-mounts), and a FIFO that no one writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QSignalSpy>

#include "components/OGLViewWidget.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/WithoutWaiting.h"

namespace {

// Saves and loads a widget's settings at paths that refuse the work, and checks the result, the
// error text and what remains on disk. Each test works in a scratch mount of its own. The
// failed-save test writes a good file first, then fills the mount or makes it read-only, saves
// changed values, and compares the file's bytes from before and after through Contents.
QByteArray Contents(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST(ViewWidgetSettingsFile, AFailedSaveSaysSoAndKeepsTheOldFileWhole) {
  struct Case {
    const char* what;
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {"full, text", "settings.dfm", "No space left on device"},
      {"full, binary", "settings.bin", "No space left on device"},
      {"read-only", "settings.dfm", "Read-only file system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new mount for each row, as the row before leaves its own full or read-only.
    TScratchMount dir(64);
    if (!dir.Mounted()) GTEST_SKIP() << "no mount allowed here: /dev/full stands in below";
    const std::string path = dir.Path(c.name);
    OGLViewWidget widget;
    widget.setFogDensity(0.25f);
    ASSERT_TRUE(widget.saveSettings(QString::fromStdString(path))) << widget.errorString().toStdString();
    const QByteArray old = Contents(path);
    // Differs from the 0.25 already on disk, so the load at the end can tell which save the file
    // holds.
    widget.setFogDensity(0.5f);
    widget.setCameraZ(30.0f);
    if (std::string(c.problem) == "Read-only file system") {
      ASSERT_TRUE(dir.MakeReadOnly());
    } else {
      dir.FillUp();
    }

    EXPECT_FALSE(widget.saveSettings(QString::fromStdString(path)));
    const std::string error = widget.errorString().toStdString();
    EXPECT_EQ(error, path + ": cannot write: " + c.problem);
    EXPECT_EQ(Contents(path), old);
    // Only the settings file may remain: a failed save leaves no partial or temporary file beside
    // it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{c.name});
    // What was saved before still loads.
    OGLViewWidget other;
    EXPECT_TRUE(other.loadSettings(QString::fromStdString(path))) << other.errorString().toStdString();
    EXPECT_EQ(other.fogDensity(), 0.25f);
  }
}

TEST(ViewWidgetSettingsFile, ASaveToAFullDeviceFails) {
  TScratchMount dir(64);
  const std::string full = dir.Device("full");
  if (full.empty()) GTEST_SKIP() << "no full device here that a faulty save could not replace";
  OGLViewWidget widget;
  EXPECT_FALSE(widget.saveSettings(QString::fromStdString(full)));
  EXPECT_EQ(widget.errorString().toStdString(), full + ": cannot write: No space left on device");
}

TEST(ViewWidgetSettingsFile, AFifoWithNoWriterIsRefusedWithoutWaiting) {
  TScratchMount dir(64);
  const std::string fifo = dir.Path("settings.dfm");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OGLViewWidget widget;
  // Watches from before the load, so a count of 0 shows that the refused file did not change the
  // density.
  QSignalSpy density(&widget, &OGLViewWidget::fogDensityChanged);
  WithoutWaiting(fifo, [&] { EXPECT_FALSE(widget.loadSettings(QString::fromStdString(fifo))); });
  EXPECT_EQ(widget.errorString().toStdString(), fifo + ": nothing to read: a pipe with no writer");
  EXPECT_EQ(density.count(), 0);
}

}  // namespace
