/*
 * Tests an X display by opening and closing a connection of its own; a null or empty name fails
 * here, since XOpenDisplay would turn null into DISPLAY.
 */
#include "platform/x11/DisplayConnection.h"

#include <X11/Xlib.h>

bool CanOpenX11Display(const char* name) {
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}
