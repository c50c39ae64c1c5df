// Loads FILE into an OGLViewWidget's settings, as a program would: exit
// status 0 when it loads, else 1 and the error. For the peak-memory
// benchmarks of bench/StoredFormBench.cpp; runs without a display.
#include <QApplication>
#include <cstdio>

#include "components/OGLViewWidget.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: load_settings FILE\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  OGLViewWidget widget;
  if (widget.loadSettings(QString::fromLocal8Bit(argv[1]))) return 0;
  std::fprintf(stderr, "%s\n", qPrintable(widget.errorString()));
  return 1;
}
