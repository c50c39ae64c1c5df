// Pixel-format descriptors spelled by their colour layout, for the palette tests.
#pragma once

#include <cstdint>

#include "platform/x11/PixelFormat.h"

// Builds a descriptor from bit counts and shifts in red, green, blue order, so 3-3-2 with red
// lowest reads 8, 3, 0, 3, 3, 2, 6; fields that are not parameters keep the type's defaults.
inline TPixelFormatDescriptor Layout(std::uint32_t flags, std::uint8_t pixelType, std::uint8_t colorBits,
                                     std::uint8_t redBits, std::uint8_t redShift, std::uint8_t greenBits,
                                     std::uint8_t greenShift, std::uint8_t blueBits, std::uint8_t blueShift) {
  TPixelFormatDescriptor f;
  f.dwFlags = flags;
  f.iPixelType = pixelType;
  f.cColorBits = colorBits;
  f.cRedBits = redBits;
  f.cRedShift = redShift;
  f.cGreenBits = greenBits;
  f.cGreenShift = greenShift;
  f.cBlueBits = blueBits;
  f.cBlueShift = blueShift;
  return f;
}
