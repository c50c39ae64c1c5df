// The application's X connection and a scoped trap for X errors.
//
// Qt owns the connection; we borrow its Xlib display for the few requests Qt
// has no API for. Include this after Qt and test headers: Xlib defines macros
// such as None, Bool and Status.
#pragma once

#include <X11/Xlib.h>

// The X display of the running Qt application; nullptr when Qt does not run
// on its X11 platform (xcb), whatever DISPLAY says, or there is no application.
Display* AppDisplay();

// Visuals whose colour cells a program fills itself: these need a palette.
inline bool HasWritableCells(const Visual& visual) {
  return visual.c_class == PseudoColor || visual.c_class == GrayScale || visual.c_class == DirectColor;
}

// Catches the errors of the X requests made while it lives, instead of leaving
// them to the process-wide handler. Errors that belong to earlier requests are
// flushed out before it starts; traps nest.
class TXErrorTrap {
 public:
  explicit TXErrorTrap(Display* display);
  ~TXErrorTrap();
  TXErrorTrap(const TXErrorTrap&) = delete;
  TXErrorTrap& operator=(const TXErrorTrap&) = delete;

  // Waits until the server has handled every request made so far, then tells
  // whether any of them failed.
  bool Failed();
  // The code of the first error caught (BadColor, BadMatch, ...), 0 when none.
  int FirstErrorCode() const { return first_error_code_; }

 private:
  static int Handle(Display* display, XErrorEvent* error);

  Display* display_;
  int first_error_code_ = 0;
  TXErrorTrap* outer_;
  int (*outer_handler_)(Display*, XErrorEvent*);
};
