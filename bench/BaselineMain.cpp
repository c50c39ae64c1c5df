// The bare baseline program: shows the demonstration's frame in a plain GL
// window at the screen's top left and draws frames as fast as it can.
//
//   baseline_window             draws until it is stopped
//   baseline_window --frames N  draws N frames once shown, then prints
//                               "frames=N seconds=S peak_KiB=K" and exits
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BaselineWindow.h"
#include "bench/PeakMemory.h"

int main(int argc, char** argv) {
  long frames = -1;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::stol(argv[2]);
  QGuiApplication app(argc, argv);
  TBaselineWindow window;
  window.setPosition(0, 0);
  window.show();
  while (!window.isExposed()) QGuiApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!window.Initialise()) return 1;
  QElapsedTimer timer;
  timer.start();
  for (long i = 0; frames < 0 || i < frames; ++i) {
    window.Frame();
    QGuiApplication::processEvents();
  }
  std::printf("frames=%ld seconds=%.6f peak_KiB=%ld\n", frames, timer.nsecsElapsed() * 1e-9, PeakKiB());
  return 0;
}
