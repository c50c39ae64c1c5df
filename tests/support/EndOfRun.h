// Ends a test program on Wayland once its tests have run.
//
// HACK: Qt 6.4's Wayland client can deadlock while the application object is
// destroyed: its event thread waits in wl_display_read_events for a read that
// the main thread never finishes (seen about once in a hundred runs on a busy
// machine, after every test had passed). On Wayland the run therefore ends
// here, without that teardown, after the leak check a normal exit would make.
// Elsewhere it returns, and the program ends as usual.
#pragma once

#include <unistd.h>
#include <QGuiApplication>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

inline void EndNowOnWayland(int status) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  _exit(status);
}
