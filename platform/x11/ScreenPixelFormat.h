/// @file
/// The pixel format of the application's X screen.
///
/// X11 has no numbered pixel formats. "Pixel format 1" stands for the colour
/// organisation of the screen, that is of its default visual, which windows
/// without a GL visual of their own (and every window on an 8-bit screen) use:
///   - a visual with writable colour cells (PseudoColor, GrayScale, DirectColor)
///     needs a palette; an 8-bit one is described with the 3-3-2 layout, red
///     lowest (red 3 bits at shift 0, green 3 at 3, blue 2 at 6);
///   - any other visual (TrueColor, StaticColor, StaticGray) needs none and is
///     described by its channel masks.
#pragma once

#include "platform/model/Export.h"
#include "platform/x11/PixelFormat.h"

/// Describes the colour organisation of the application's X screen. It needs no
/// window, so a view can ask before its native surface exists. Without an X
/// display the descriptor describes nothing (no flags, no colour bits): it
/// needs no palette, and the view takes the ordinary RGBA path.
OGL_EXPORT TPixelFormatDescriptor DescribePixelFormat();
