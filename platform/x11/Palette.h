/// @file
/// A view's logical palette: a private X colormap holding 256 entries.
///
/// The Windows-style steps map onto X as follows:
///   create                  XCreateColormap(AllocAll) for the screen's default
///                           visual (the one the view's window gets on a screen
///                           that needs a palette), filled with the entries;
///   select as background    set it as the window's colormap without installing
///                           it (installing is the window manager's business);
///   realise                 store the entries into the colormap again;
///   delete                  free the colormap (the destructor).
/// X errors are caught and never reach the process-wide handler; like the
/// Windows calls, the steps report nothing.
#pragma once

#include "platform/model/Export.h"
#include "platform/x11/NativeWindow.h"
#include "platform/x11/PixelFormat.h"

/// A view's logical palette: a private X colormap of 256 entries.
class OGL_EXPORT TPalette {
 public:
  /// No palette.
  TPalette() = default;
  /// A colormap holding `entries`, made before any window needs it. Empty when
  /// the screen's cells are not writable (TrueColor) or there is no X display.
  static TPalette Create(const TPaletteEntries& entries);

  /// Takes the palette of `other`, which is left empty.
  TPalette(TPalette&& other) noexcept;
  /// Frees the palette held so far before taking over the other one.
  TPalette& operator=(TPalette&& other) noexcept;
  /// Frees the colormap.
  ~TPalette();

  /// Whether there is a colormap.
  explicit operator bool() const { return colormap_ != 0; }
  /// The X colormap id, 0 when empty.
  unsigned long Colormap() const { return colormap_; }
  /// The entries the palette was made with.
  const TPaletteEntries& Entries() const { return entries_; }

  /// A window of another visual refuses the colormap; nothing changes then.
  void SelectAsBackground(TNativeWindow window) const;
  /// Stores the entries into the colormap again.
  void Realize() const;
  /// Frees the colormap now; the palette is empty afterwards.
  void Reset();

 private:
  TPalette(unsigned long colormap, const TPaletteEntries& entries, int cells)
      : colormap_(colormap), entries_(entries), cells_(cells) {}

  unsigned long colormap_ = 0;
  TPaletteEntries entries_{};
  /// How many of the entries the visual's pixel values reach.
  int cells_ = 0;
};
