// The entries of the view's logical palette, computed from the colour layout
// of its device. Pure: no window system involved.
#pragma once

#include "platform/x11/PixelFormat.h"

// The 256 entries for a device described by `format`:
//   - 8 colour bits: entry i holds each channel's field of i scaled to 0..255
//     and rounded; a channel without bits is 0. On the 3-3-2 layout with red
//     lowest, twelve entries are replaced by fixed colours so that the usual
//     system colours stay exact.
//   - any other depth: nothing to compute from, every entry is black (all zero).
TPaletteEntries ComputePaletteEntries(const TPixelFormatDescriptor& format);
