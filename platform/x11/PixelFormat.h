/// @file
/// How a window's device organises colour, in the terms the view's palette
/// uses: pixel-format descriptors, their flags, and logical palette entries.
/// The X11 layer describes the screen in these terms (ScreenPixelFormat.h) and
/// the GL surface asks for its format in them; the header has no X11 or Qt
/// types, so pure code can use the descriptions. It sits here, at the bottom of
/// the window-system layers, so that neither platform/x11 nor platform/gl
/// includes the other in a circle.
#pragma once

#include <array>
#include <cstdint>

#include "platform/model/Export.h"

///@{
/// A flag of a pixel format (TPixelFormatDescriptor::dwFlags).
inline constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x01;
inline constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x04;
inline constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x20;
inline constexpr std::uint32_t PFD_NEED_PALETTE = 0x80;
///@}

///@{
/// A pixel type: colours as red, green, blue and alpha, or as indices into a palette.
inline constexpr std::uint8_t PFD_TYPE_RGBA = 0;
inline constexpr std::uint8_t PFD_TYPE_COLORINDEX = 1;
///@}
/// The main layer of a window (the only one used).
inline constexpr std::uint8_t PFD_MAIN_PLANE = 0;

/// A pixel format, field for field: what a device describes and what a window
/// asks for. A screen describes its colour layout; it has no GL buffers, so
/// their counts stay 0 in a description.
struct OGL_EXPORT TPixelFormatDescriptor {
  ///@{
  /// A field of the format, as the window system's descriptor names it.
  std::uint16_t nSize = 40;
  std::uint16_t nVersion = 1;
  std::uint32_t dwFlags = 0;
  std::uint8_t iPixelType = PFD_TYPE_RGBA;
  std::uint8_t cColorBits = 0;
  std::uint8_t cRedBits = 0;
  std::uint8_t cRedShift = 0;
  std::uint8_t cGreenBits = 0;
  std::uint8_t cGreenShift = 0;
  std::uint8_t cBlueBits = 0;
  std::uint8_t cBlueShift = 0;
  std::uint8_t cAlphaBits = 0;
  std::uint8_t cAlphaShift = 0;
  std::uint8_t cAccumBits = 0;
  std::uint8_t cAccumRedBits = 0;
  std::uint8_t cAccumGreenBits = 0;
  std::uint8_t cAccumBlueBits = 0;
  std::uint8_t cAccumAlphaBits = 0;
  std::uint8_t cDepthBits = 0;
  std::uint8_t cStencilBits = 0;
  std::uint8_t cAuxBuffers = 0;
  std::uint8_t iLayerType = PFD_MAIN_PLANE;
  std::uint8_t bReserved = 0;
  std::uint32_t dwLayerMask = 0;
  std::uint32_t dwVisibleMask = 0;
  std::uint32_t dwDamageMask = 0;
  ///@}

  friend bool operator==(const TPixelFormatDescriptor&, const TPixelFormatDescriptor&) = default;
};

/// One colour of a logical palette.
struct OGL_EXPORT TPaletteEntry {
  ///@{
  /// The entry's red, green and blue, and its flags.
  std::uint8_t peRed = 0;
  std::uint8_t peGreen = 0;
  std::uint8_t peBlue = 0;
  std::uint8_t peFlags = 0;
  ///@}

  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

/// A logical palette always has 256 entries, whatever the device reports.
inline constexpr int kPaletteEntryCount = 256;
/// The entries of a logical palette.
using TPaletteEntries = std::array<TPaletteEntry, kPaletteEntryCount>;
