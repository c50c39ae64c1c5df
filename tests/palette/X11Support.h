// Small helpers for the palette tests on a real X server.
#pragma once

#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "platform/x11/Display.h"
#include "platform/x11/ScreenPixelFormat.h"

// Runs the event loop until `done` holds or a generous bound passes (not a
// time measurement: it only keeps a missing event from hanging the run).
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    XSync(AppDisplay(), False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return done();
}

// Lets every event already caused reach the application.
inline void DrainEvents() {
  for (int i = 0; i < 5; ++i) {
    XSync(AppDisplay(), False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

inline int ScreenDepth() { return DefaultDepth(AppDisplay(), DefaultScreen(AppDisplay())); }

// The first `count` cells of `colormap` as 8-bit entries.
inline std::vector<TPaletteEntry> ReadColormap(unsigned long colormap, int count) {
  std::vector<XColor> colors(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) colors[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
  XQueryColors(AppDisplay(), colormap, colors.data(), count);
  std::vector<TPaletteEntry> entries;
  for (const XColor& c : colors) {
    entries.push_back({static_cast<std::uint8_t>(c.red >> 8), static_cast<std::uint8_t>(c.green >> 8),
                       static_cast<std::uint8_t>(c.blue >> 8), 0});
  }
  return entries;
}

// The X error that asking for `colormap`'s first cell raises: BadColor once
// the colormap is gone, 0 while it exists.
inline int QueryColormapError(unsigned long colormap) {
  TXErrorTrap trap(AppDisplay());
  XColor color{};
  XQueryColors(AppDisplay(), colormap, &color, 1);
  trap.Failed();
  return trap.FirstErrorCode();
}

// Counts the X errors that reach the process-wide handler while it lives.
class TStrayErrorCounter {
 public:
  TStrayErrorCounter() {
    XSync(AppDisplay(), False);
    count_ = 0;
    previous_ = XSetErrorHandler(&OnError);
  }
  ~TStrayErrorCounter() {
    XSync(AppDisplay(), False);
    XSetErrorHandler(previous_);
  }
  int Count() const {
    XSync(AppDisplay(), False);
    return count_;
  }

 private:
  static int OnError(Display*, XErrorEvent*) { return ++count_, 0; }
  static inline int count_ = 0;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

inline std::vector<TPaletteEntry> AsVector(const TPaletteEntries& entries) { return {entries.begin(), entries.end()}; }
