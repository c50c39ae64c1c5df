/*
 * Keeps 256 logical colours in a private X colormap and frees it with the object that holds its
 * id. Creation, selection, refilling and freeing fetch the application's display anew and do
 * nothing without one. Their X requests run under an error trap, whose destructor syncs, so late
 * errors still land in it.
 */
#include "platform/x11/Palette.h"

#include <algorithm>
#include <utility>

#include "platform/x11/Display.h"

namespace {

// 257 is 0x101, so the byte is repeated in both halves: 0x80 becomes 0x8080 and 255 becomes 65535,
// full intensity.
unsigned short To16Bit(std::uint8_t level) { return static_cast<unsigned short>(level * 257); }

void StoreEntries(Display* display, Colormap colormap, const TPaletteEntries& entries, int cells) {
  XColor colors[kPaletteEntryCount];
  const int count = std::min(cells, kPaletteEntryCount);
  // The pixel value is the entry's index, and entries beyond the visual's cells are left out, as
  // storing to a pixel outside the colormap is an X error.
  for (int i = 0; i < count; ++i) {
    colors[i].pixel = static_cast<unsigned long>(i);
    colors[i].red = To16Bit(entries[i].peRed);
    colors[i].green = To16Bit(entries[i].peGreen);
    colors[i].blue = To16Bit(entries[i].peBlue);
    colors[i].flags = DoRed | DoGreen | DoBlue;
  }
  XStoreColors(display, colormap, colors, count);
}

}  // namespace

TPalette TPalette::Create(const TPaletteEntries& entries) {
  Display* display = AppDisplay();
  if (!display) return {};
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (!HasWritableCells(*visual)) return {};
  TXErrorTrap trap(display);
  // AllocAll makes every cell ours and writable.
  const ::Colormap colormap = XCreateColormap(display, RootWindow(display, screen), visual, AllocAll);
  // A visual of less than 8 bits has fewer pixel values than entries.
  const int depth = DefaultDepth(display, screen);
  // A depth of 4 gives 1 << 4 = 16 cells; from 8 upwards the count stays at 256.
  const int cells = depth >= 8 ? kPaletteEntryCount : 1 << depth;
  TPalette palette(colormap, entries, cells);
  StoreEntries(display, colormap, entries, cells);
  if (trap.Failed()) return {};  // `palette` frees whatever the server did create
  return palette;
}

// Zeroing the source's id leaves one owner, so the colormap is not freed twice.
TPalette::TPalette(TPalette&& other) noexcept
    : colormap_(std::exchange(other.colormap_, 0)), entries_(other.entries_), cells_(other.cells_) {}

TPalette& TPalette::operator=(TPalette&& other) noexcept {
  if (this != &other) {
    Reset();
    colormap_ = std::exchange(other.colormap_, 0);
    entries_ = other.entries_;
    cells_ = other.cells_;
  }
  return *this;
}

TPalette::~TPalette() { Reset(); }

void TPalette::SelectAsBackground(TNativeWindow window) const {
  Display* display = AppDisplay();
  if (!display || !colormap_ || !window) return;
  TXErrorTrap trap(display);
  XSetWindowColormap(display, window, colormap_);
}

void TPalette::Realize() const {
  Display* display = AppDisplay();
  if (!display || !colormap_) return;
  TXErrorTrap trap(display);
  StoreEntries(display, colormap_, entries_, cells_);
}

void TPalette::Reset() {
  if (!colormap_) return;
  // Without the application's connection there is nothing to free: the server
  // released the colormap with the connection.
  if (Display* display = AppDisplay()) {
    TXErrorTrap trap(display);
    XFreeColormap(display, colormap_);
  }
  colormap_ = 0;
}
