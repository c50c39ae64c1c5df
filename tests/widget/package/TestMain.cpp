/*
 * Runs the tests while a QApplication exists, then passes their status to EndNowOnWayland() before
 * returning it.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "EndOfRun.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  EndNowOnWayland(status);
  return status;
}
