/// @file
/// A native window as the X11 steps name it.
#pragma once

/// An X window id (XID); 0 is no window.
using TNativeWindow = unsigned long;
