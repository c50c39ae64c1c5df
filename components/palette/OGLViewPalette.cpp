#include "components/palette/OGLViewPalette.h"

#include <cmath>

namespace {

struct TFixedColor {
  int index;
  TPaletteEntry entry;
};

// Applied in this order over the computed 3-3-2 entries.
constexpr TFixedColor kFixedColors332[] = {
    {3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},      {27, {128, 128, 0, 0}},    {64, {0, 0, 128, 0}},
    {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},    {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}},
    {236, {166, 202, 240, 0}}, {247, {255, 246, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}},
};

bool Is332RedLowest(const TPixelFormatDescriptor& f) {
  return f.cRedBits == 3 && f.cRedShift == 0 && f.cGreenBits == 3 && f.cGreenShift == 3 && f.cBlueBits == 2 &&
         f.cBlueShift == 6;
}

// 2^bits - 1, held in 8 bits.
unsigned ChannelMask(std::uint8_t bits) { return bits >= 8 ? 255u : (1u << bits) - 1u; }

std::uint8_t ChannelLevel(unsigned index, std::uint8_t shift, unsigned mask) {
  if (mask == 0) return 0;
  // Every index fits in 8 bits, so a wider shift leaves nothing (and must not
  // reach the shift operator, where it would be undefined).
  const unsigned field = shift >= 8 ? 0u : (index >> shift) & mask;
  return static_cast<std::uint8_t>(std::lround(static_cast<double>(field * 255u) / mask));
}

}  // namespace

TPaletteEntries ComputePaletteEntries(const TPixelFormatDescriptor& format) {
  TPaletteEntries entries{};
  if (format.cColorBits != 8) return entries;

  const unsigned redMask = ChannelMask(format.cRedBits);
  const unsigned greenMask = ChannelMask(format.cGreenBits);
  const unsigned blueMask = ChannelMask(format.cBlueBits);
  for (unsigned i = 0; i < entries.size(); ++i) {
    entries[i] = {ChannelLevel(i, format.cRedShift, redMask), ChannelLevel(i, format.cGreenShift, greenMask),
                  ChannelLevel(i, format.cBlueShift, blueMask), 0};
  }
  if (Is332RedLowest(format)) {
    for (const auto& fixed : kFixedColors332) entries[static_cast<std::size_t>(fixed.index)] = fixed.entry;
  }
  return entries;
}
