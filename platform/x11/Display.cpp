#include <QGuiApplication>

#include "platform/x11/Display.h"

namespace {
// The innermost live trap; X error handlers are process-wide plain functions.
TXErrorTrap* current_trap = nullptr;
}  // namespace

Display* AppDisplay() {
  // Only Qt's own X connection: on Wayland a DISPLAY (Xwayland's) may be set
  // too, but the application's windows are not there.
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

TXErrorTrap::TXErrorTrap(Display* display) : display_(display), outer_(current_trap) {
  XSync(display_, False);
  outer_handler_ = XSetErrorHandler(&TXErrorTrap::Handle);
  current_trap = this;
}

TXErrorTrap::~TXErrorTrap() {
  XSync(display_, False);
  current_trap = outer_;
  XSetErrorHandler(outer_handler_);
}

bool TXErrorTrap::Failed() {
  XSync(display_, False);
  return first_error_code_ != 0;
}

int TXErrorTrap::Handle(Display* /*display*/, XErrorEvent* error) {
  if (current_trap && current_trap->first_error_code_ == 0) current_trap->first_error_code_ = error->error_code;
  return 0;
}
