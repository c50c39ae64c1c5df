#include "tools/oglform/Application.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>

namespace {

// The toolkit's own messages (about its platform plugin, paths, fonts) are no
// business of a command: what goes wrong, the tool says, in one line.
void QuietToolkit() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "oglform: " << message.toStdString() << "\n";
  });
}

}  // namespace

std::shared_ptr<void> PrepareApplication(int& argc, char** argv) {
  QuietToolkit();
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_shared<QApplication>(argc, argv);
}

std::shared_ptr<void> PrepareOffscreenApplication(int& argc, char** argv) {
  QuietToolkit();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's offscreen platform opens the X display it finds, for GL.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return std::make_shared<QApplication>(argc, argv);
}
