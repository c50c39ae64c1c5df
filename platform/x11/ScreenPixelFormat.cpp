/*
 * Describes the default visual of the application's X screen as a pixel format. Writable colour
 * cells set the palette flag, independently of how the channels are found: from the visual's masks
 * when it has them, or from a fixed layout for 8-bit indexed cells.
 */
#include "platform/x11/ScreenPixelFormat.h"

#include <bit>

#include "platform/x11/Display.h"

namespace {

void SetChannel(unsigned long mask, std::uint8_t& bits, std::uint8_t& shift) {
  bits = static_cast<std::uint8_t>(std::popcount(mask));
  // For mask 0xFF00 this gives 8 bits at shift 8. Counting the trailing zeros of an empty mask
  // would give the type's full width, so that case is set to 0.
  shift = mask ? static_cast<std::uint8_t>(std::countr_zero(mask)) : 0;
}

TPixelFormatDescriptor DescribeVisual(const Visual& visual, int depth) {
  TPixelFormatDescriptor f;
  f.dwFlags = PFD_DRAW_TO_WINDOW;
  f.iPixelType = PFD_TYPE_RGBA;
  f.cColorBits = static_cast<std::uint8_t>(depth);
  const bool writableCells = HasWritableCells(visual);
  if (writableCells) f.dwFlags |= PFD_NEED_PALETTE;

  // DirectColor has masks as well as writable cells, so it takes this branch and keeps the palette
  // flag.
  if (visual.red_mask | visual.green_mask | visual.blue_mask) {
    SetChannel(visual.red_mask, f.cRedBits, f.cRedShift);
    SetChannel(visual.green_mask, f.cGreenBits, f.cGreenShift);
    SetChannel(visual.blue_mask, f.cBlueBits, f.cBlueShift);
    // A depth-32 visual carries alpha besides its colour bits.
    f.cColorBits = static_cast<std::uint8_t>(std::popcount(visual.red_mask | visual.green_mask | visual.blue_mask));
  } else if (writableCells && depth == 8) {
    // Indexed cells have no channels of their own; the palette gives them the
    // 3-3-2 meaning, red lowest.
    f.cRedBits = 3;
    f.cRedShift = 0;
    f.cGreenBits = 3;
    f.cGreenShift = 3;
    f.cBlueBits = 2;
    f.cBlueShift = 6;
  }
  return f;
}

}  // namespace

TPixelFormatDescriptor DescribePixelFormat() {
  Display* display = AppDisplay();
  if (!display) return {};
  const int screen = DefaultScreen(display);
  return DescribeVisual(*DefaultVisual(display, screen), DefaultDepth(display, screen));
}
