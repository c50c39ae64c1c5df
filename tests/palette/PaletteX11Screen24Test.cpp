// The X11 palette steps on an ordinary 24-bit TrueColor screen: no palette,
// but colormap events are still reported.
#include <gtest/gtest.h>

#include <QWindow>

#include "components/palette/OGLViewPalette.h"
#include "platform/x11/Palette.h"
#include "platform/x11/PaletteNotifier.h"
#include "tests/palette/Layout.h"
#include "tests/palette/X11Support.h"

namespace {

// Runs the description, palette and notifier steps against a live X server, on a window that is
// created but never shown. The depth check in SetUp ends a test before its body on any other
// screen.
class PaletteScreen24 : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ScreenDepth(), 24) << "these tests need a 24-bit screen";
    window.resize(60, 40);
    window.create();
  }
  QWindow window;
};

TEST_F(PaletteScreen24, DescribesTheScreenAsTrueColourNeedingNoPalette) {
  EXPECT_EQ(DescribePixelFormat(), Layout(PFD_DRAW_TO_WINDOW, PFD_TYPE_RGBA, 24, 8, 16, 8, 8, 8, 0));
}

TEST_F(PaletteScreen24, NoPaletteIsMadeOnATrueColourScreen) {
  TStrayErrorCounter strayErrors;
  // With 24 colour bits the computed entries are all zero, and creation must still turn them down
  // without raising an X error.
  EXPECT_FALSE(TPalette::Create(ComputePaletteEntries(DescribePixelFormat())));
  EXPECT_EQ(strayErrors.Count(), 0);
}

TEST_F(PaletteScreen24, NotifierStillReportsAColormapChange) {
  int backgroundCalls = 0;
  TPaletteNotifier notifier([&](bool foreground) { backgroundCalls += foreground ? 0 : 1; });
  notifier.Watch(window.winId(), 0);

  XWindowAttributes attributes{};
  XGetWindowAttributes(AppDisplay(), window.winId(), &attributes);
  // Made for the window's own visual, since X refuses a colormap of a different visual with
  // BadMatch.
  const Colormap colormap = XCreateColormap(AppDisplay(), window.winId(), attributes.visual, AllocNone);
  XSetWindowColormap(AppDisplay(), window.winId(), colormap);
  EXPECT_TRUE(ProcessEventsUntil([&] { return backgroundCalls == 1; }));
  // Freed only after the wait, because freeing a window's colormap sends a further ColormapNotify.
  XFreeColormap(AppDisplay(), colormap);
}

}  // namespace
