#include "tools/oglform/Application.h"

#include <QApplication>
#include <cstdlib>

std::shared_ptr<void> PrepareApplication(int& argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_shared<QApplication>(argc, argv);
}

std::shared_ptr<void> PrepareOffscreenApplication(int& argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's offscreen platform opens the X display it finds, for GL.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return std::make_shared<QApplication>(argc, argv);
}
