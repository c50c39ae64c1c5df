// The view's palette entries as a function of the device's colour layout.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "components/palette/OGLViewPalette.h"
#include "tests/palette/Layout.h"

void PrintTo(const TPaletteEntry& e, std::ostream* os) {
  *os << '(' << int(e.peRed) << ", " << int(e.peGreen) << ", " << int(e.peBlue) << ", flags " << int(e.peFlags) << ')';
}

namespace {

// A device that needs a palette, with the given colour layout.
TPixelFormatDescriptor Layout(std::uint8_t colorBits, std::uint8_t redBits, std::uint8_t redShift,
                              std::uint8_t greenBits, std::uint8_t greenShift, std::uint8_t blueBits,
                              std::uint8_t blueShift) {
  return ::Layout(PFD_NEED_PALETTE | PFD_DRAW_TO_WINDOW, PFD_TYPE_COLORINDEX, colorBits, redBits, redShift, greenBits,
                  greenShift, blueBits, blueShift);
}

const TPixelFormatDescriptor k332 = Layout(8, 3, 0, 3, 3, 2, 6);

struct TFixed {
  int index;
  TPaletteEntry entry;
};
const TFixed kFixed[] = {
    {3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},      {27, {128, 128, 0, 0}},    {64, {0, 0, 128, 0}},
    {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},    {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}},
    {236, {166, 202, 240, 0}}, {247, {255, 246, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}},
};

TEST(PaletteEntries, ThreeThreeTwoNamedEntries) {
  const struct {
    int index;
    TPaletteEntry expected;
  } cases[] = {
      {0, {0, 0, 0, 0}},
      {7, {255, 0, 0, 0}},
      {56, {0, 255, 0, 0}},
      {192, {0, 0, 255, 0}},
      {255, {255, 255, 255, 0}},
      // Replaced: they would compute to (109,0,0), (0,0,85) and (182,182,170).
      {3, {128, 0, 0, 0}},
      {64, {0, 0, 128, 0}},
      {173, {192, 192, 192, 0}},
  };
  const auto entries = ComputePaletteEntries(k332);
  for (const auto& c : cases) EXPECT_EQ(entries[c.index], c.expected) << "entry " << c.index;
}

TEST(PaletteEntries, ThreeThreeTwoHasTheFixedColoursAndRoundedLevelsElsewhere) {
  // Rounded, not truncated: 73, 146 and 219 rather than 72, 145 and 218.
  const std::uint8_t levels3[] = {0, 36, 73, 109, 146, 182, 219, 255};
  const std::uint8_t levels2[] = {0, 85, 170, 255};
  const auto entries = ComputePaletteEntries(k332);

  std::set<int> fixedIndices;
  for (const auto& f : kFixed) {
    EXPECT_EQ(entries[f.index], f.entry) << "fixed entry " << f.index;
    fixedIndices.insert(f.index);
  }
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    if (fixedIndices.count(i)) continue;
    const TPaletteEntry expected{levels3[i & 7], levels3[(i >> 3) & 7], levels2[i >> 6], 0};
    EXPECT_EQ(entries[i], expected) << "entry " << i;
  }
}

// Any other 8-bit layout keeps every computed entry: the fixed colours belong
// to 3-3-2 with red lowest only.
TEST(PaletteEntries, OtherEightBitLayoutsReplaceNothing) {
  const struct {
    const char* layout;
    TPixelFormatDescriptor format;
    int index;
    TPaletteEntry expected;
  } cases[] = {
      {"blue lowest", Layout(8, 3, 5, 3, 2, 2, 0), 3, {0, 0, 255, 0}},
      {"blue lowest", Layout(8, 3, 5, 3, 2, 2, 0), 173, {182, 109, 85, 0}},
      {"blue lowest", Layout(8, 3, 5, 3, 2, 2, 0), 247, {255, 182, 255, 0}},
      {"blue 3 bits", Layout(8, 3, 0, 3, 3, 3, 6), 3, {109, 0, 0, 0}},
      {"blue 3 bits", Layout(8, 3, 0, 3, 3, 3, 6), 192, {0, 0, 109, 0}},
      {"blue 3 bits", Layout(8, 3, 0, 3, 3, 3, 6), 173, {182, 182, 73, 0}},
      {"green shift 2", Layout(8, 3, 0, 3, 2, 2, 6), 24, {0, 219, 0, 0}},
      // 8 bits or more give the full mask: a grey ramp.
      {"grey ramp", Layout(8, 8, 0, 8, 0, 8, 0), 3, {3, 3, 3, 0}},
      {"grey ramp", Layout(8, 8, 0, 8, 0, 8, 0), 173, {173, 173, 173, 0}},
      {"grey ramp, wide counts", Layout(8, 12, 0, 9, 0, 200, 0), 247, {247, 247, 247, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputePaletteEntries(c.format)[c.index], c.expected) << c.layout << ", entry " << c.index;
  }
}

// A channel with no bits, or whose field lies above the 8 index bits, is 0 in
// every entry (no division by a zero mask, no oversized shift).
TEST(PaletteEntries, EmptyChannelIsZeroEverywhere) {
  const struct {
    const char* layout;
    TPixelFormatDescriptor format;
    std::uint8_t TPaletteEntry::*emptyChannel;
  } cases[] = {
      {"no blue bits", Layout(8, 3, 0, 3, 3, 0, 6), &TPaletteEntry::peBlue},
      {"no red bits", Layout(8, 0, 0, 4, 0, 4, 4), &TPaletteEntry::peRed},
      {"green above the index", Layout(8, 3, 0, 3, 8, 2, 6), &TPaletteEntry::peGreen},
      {"red far above the index", Layout(8, 3, 200, 3, 3, 2, 6), &TPaletteEntry::peRed},
  };
  for (const auto& c : cases) {
    const auto entries = ComputePaletteEntries(c.format);
    for (int i = 0; i < kPaletteEntryCount; ++i)
      ASSERT_EQ(entries[i].*c.emptyChannel, 0) << c.layout << ", entry " << i;
  }
  // The other channels still compute.
  EXPECT_EQ(ComputePaletteEntries(cases[0].format)[255], (TPaletteEntry{255, 255, 0, 0}));
}

// A palette device of another depth gives nothing to compute from: every entry is black.
TEST(PaletteEntries, OtherDepthsGiveAllZeroEntries) {
  for (const std::uint8_t bits : {0, 1, 4, 7, 9, 16, 24, 32}) {
    TPixelFormatDescriptor format = k332;
    format.cColorBits = bits;
    EXPECT_EQ(ComputePaletteEntries(format), TPaletteEntries{}) << int(bits) << " colour bits";
  }
}

}  // namespace
