// oglform run as a user runs it, from a test program.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TRun {
  int status = -1;
  QString out;
  QString err;
};

// oglform with `args`, on the test's display, or as from a shell without one
// (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), run by `starter` when one
// is given, with the "NAME=VALUE" settings of `environment` on top.
inline TRun Oglform(const QStringList& args, bool with_display = true, const QString& starter = {},
                    const QStringList& environment = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!with_display) {
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
  }
  for (const QString& setting : environment) {
    const qsizetype at = setting.indexOf('=');
    env.insert(setting.left(at), setting.mid(at + 1));
  }
  // Mesa unloads its driver before the leak check of a child process can name
  // its leftovers; memory errors still fail it.
  env.insert("LSAN_OPTIONS", "detect_leaks=0");
  p.setProcessEnvironment(env);
  if (starter.isEmpty()) {
    p.start(OGLFORM_PATH, args);
  } else {
    p.start(starter, QStringList{OGLFORM_PATH} + args);
  }
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}
