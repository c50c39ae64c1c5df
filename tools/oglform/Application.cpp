#include "tools/oglform/Application.h"

#include <QApplication>
#include <cstdlib>

std::shared_ptr<void> PrepareApplication(int& argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_shared<QApplication>(argc, argv);
}
