// Test entry for tests that use windows: one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/EndOfRun.h"
#include "tests/support/GLDriver.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  KeepGLDriverLoaded();
  QApplication app(argc, argv);
  const int status = RUN_ALL_TESTS();
  EndNowOnWayland(status);
  KeepGLDriverLoaded();  // before the X connection closes with the application
  return status;
}
