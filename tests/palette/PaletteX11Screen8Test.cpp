// The X11 palette steps on a real 8-bit PseudoColor screen.
#include <gtest/gtest.h>

#include <QWindow>

#include "components/palette/OGLViewPalette.h"
#include "platform/x11/Palette.h"
#include "platform/x11/PaletteNotifier.h"
#include "tests/palette/Layout.h"
#include "tests/palette/X11Support.h"

namespace {

// Checks the palette against what the X server itself reports: the cells are read back, the window
// attributes queried and freed colormaps probed for BadColor. The fixture nests a view window in a
// form window, which is the pair the notifier watches. The entries are computed while the fixture
// is constructed, before SetUp checks the depth, and the tests build their palettes from them.
class PaletteScreen8 : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ScreenDepth(), 8) << "these tests need an 8-bit screen";
    form.resize(120, 90);
    view.setParent(&form);
    view.resize(60, 40);
    form.create();
    view.create();
  }
  TNativeWindow View() const { return view.winId(); }
  TNativeWindow Form() const { return form.winId(); }
  XWindowAttributes AttributesOf(TNativeWindow window) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(AppDisplay(), window, &attributes);
    return attributes;
  }

  QWindow form;
  QWindow view;
  const TPaletteEntries entries = ComputePaletteEntries(DescribePixelFormat());
};

TEST_F(PaletteScreen8, DescribesTheScreenAsThreeThreeTwoNeedingAPalette) {
  // Red has the lowest 3 bits, green the next 3 and blue the top 2, so index 173 is red 5, green
  // 5, blue 2 (5 + 5*8 + 2*64).
  EXPECT_EQ(DescribePixelFormat(), Layout(PFD_DRAW_TO_WINDOW | PFD_NEED_PALETTE, PFD_TYPE_RGBA, 8, 3, 0, 3, 3, 2, 6));
}

TEST_F(PaletteScreen8, SelectingOnAWindowThatRefusesRaisesNoStrayError) {
  const TPalette palette = TPalette::Create(entries);
  ASSERT_TRUE(palette);
  // Starts after the palette is made, so only errors from the selection count; Count() syncs
  // first, so the server has answered by then.
  TStrayErrorCounter strayErrors;
  palette.SelectAsBackground(0x7fffff0);  // no such window
  EXPECT_EQ(strayErrors.Count(), 0);
}

TEST_F(PaletteScreen8, PaletteHoldsTheEntriesAndIsSelectedWithoutBeingInstalled) {
  const TPalette palette = TPalette::Create(entries);
  ASSERT_TRUE(palette);
  EXPECT_EQ(ReadColormap(palette.Colormap(), kPaletteEntryCount), AsVector(entries));

  palette.SelectAsBackground(View());
  const XWindowAttributes attributes = AttributesOf(View());
  EXPECT_EQ(attributes.colormap, palette.Colormap());
  EXPECT_FALSE(attributes.map_installed);
  int installedCount = 0;
  Colormap* installed = XListInstalledColormaps(AppDisplay(), View(), &installedCount);
  // Being the window's colormap attribute does not make a colormap installed; the screen's
  // installed list must not contain it either.
  for (int i = 0; i < installedCount; ++i) EXPECT_NE(installed[i], palette.Colormap());
  XFree(installed);
}

TEST_F(PaletteScreen8, RealizeStoresTheEntriesAgain) {
  const TPalette palette = TPalette::Create(entries);
  ASSERT_TRUE(palette);
  XColor foreign{};
  foreign.pixel = 173;
  foreign.red = foreign.green = foreign.blue = 0;
  foreign.flags = DoRed | DoGreen | DoBlue;
  XStoreColor(AppDisplay(), palette.Colormap(), &foreign);
  // Proves the overwrite took effect: cell 173 is now black instead of (192,192,192). Without this
  // the check after Realize could pass with nothing restored.
  ASSERT_NE(ReadColormap(palette.Colormap(), kPaletteEntryCount)[173], entries[173]);

  palette.Realize();
  EXPECT_EQ(ReadColormap(palette.Colormap(), kPaletteEntryCount), AsVector(entries));
}

TEST_F(PaletteScreen8, ColormapIsFreedWhenThePaletteGoesOrIsReplaced) {
  unsigned long first = 0;
  unsigned long second = 0;
  {
    TPalette palette = TPalette::Create(entries);
    first = palette.Colormap();
    ASSERT_EQ(QueryColormapError(first), 0);
    // The new palette is built before the assignment releases the old one, so both colormaps exist
    // for a moment and their ids differ.
    palette = TPalette::Create(entries);
    second = palette.Colormap();
    EXPECT_EQ(QueryColormapError(first), BadColor) << "replaced colormap still exists";
    EXPECT_EQ(QueryColormapError(second), 0);
  }
  EXPECT_EQ(QueryColormapError(second), BadColor) << "colormap outlived its palette";
}

TEST_F(PaletteScreen8, NotifierReportsColormapChangesAndActivationOfTheForm) {
  std::vector<bool> calls;
  TPaletteNotifier notifier([&](bool foreground) { calls.push_back(foreground); });
  // XSelectInput replaces a client's whole event mask for a window, so Qt's masks are noted before
  // Watch and must still be contained in the masks afterwards.
  const long qtViewMask = AttributesOf(View()).your_event_mask;
  const long qtFormMask = AttributesOf(Form()).your_event_mask;
  notifier.Watch(View(), Form());
  EXPECT_EQ(AttributesOf(View()).your_event_mask & qtViewMask, qtViewMask) << "Qt's selection was replaced";
  EXPECT_EQ(AttributesOf(Form()).your_event_mask & qtFormMask, qtFormMask) << "Qt's selection was replaced";

  QWindow unrelated;
  unrelated.create();
  form.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form.isExposed(); }));
  DrainEvents();
  // Showing the form can itself cause notifications, which must not count towards the first case.
  calls.clear();

  TPalette palette = TPalette::Create(entries);
  // The order matters: the first two cases put the same palette on both windows, and the third
  // frees it there. The last case uses a temporary palette, so the unrelated window sees its
  // colormap both set and freed, and neither may be reported.
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<bool> expected;
  } cases[] = {
      {"colormap set on the view", [&] { palette.SelectAsBackground(View()); }, {false}},
      {"colormap set on the form", [&] { palette.SelectAsBackground(Form()); }, {false}},
      // Both windows use it: its freeing reaches the view through each of them.
      {"colormap freed", [&] { palette.Reset(); }, {false, false}},
      {"form activated", [&] { form.requestActivate(); }, {true}},
      {"colormap set on another window", [&] { TPalette::Create(entries).SelectAsBackground(unrelated.winId()); }, {}},
  };
  for (const auto& c : cases) {
    calls.clear();
    c.act();
    if (!c.expected.empty()) ProcessEventsUntil([&] { return calls.size() >= c.expected.size(); });
    // Catches notifications beyond the expected number, and is the only waiting done when none is
    // expected.
    DrainEvents();
    EXPECT_EQ(calls, c.expected) << c.what;
  }

  notifier.Stop();
  calls.clear();
  // The temporary palette is freed at the end of this statement, so the view's colormap changes
  // twice after Stop.
  TPalette::Create(entries).SelectAsBackground(View());
  DrainEvents();
  EXPECT_TRUE(calls.empty()) << "reported after Stop";
}

}  // namespace
