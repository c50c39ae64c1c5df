// The view on a real 8-bit PseudoColor screen: it makes a palette, asks for a
// colour-index format that the GL implementation does not offer, and keeps
// going without a context.
#include "tests/palette/ViewPaletteFixture.h"

#include <functional>
#include <memory>

#include "components/palette/OGLViewPalette.h"

namespace {

// Follows the palette through the life of the view's window: made along with the window, kept when
// no context can be created, replaced by a new context or window, and freed with the window.
// InvalidateView is what brings the window into being, so each test calls it, directly or through
// ShowAndSettle, before asking for the colormap. Colormap ids are saved beforehand and then
// queried on the server, which shows whether the old one is really gone.
class ViewPaletteScreen8 : public ViewPaletteTest {
 protected:
  void SetUp() override { ASSERT_EQ(ScreenDepth(), 8) << "these tests need an 8-bit screen"; }
};

TEST_F(ViewPaletteScreen8, WindowGetsThePaletteWhileContextCreationFailsQuietly) {
  // The form is already among these, so a higher count later would mean that a message window had
  // opened.
  const auto topLevels = QApplication::topLevelWidgets().size();
  TStrayErrorCounter strayErrors;
  ShowAndSettle();

  EXPECT_FALSE(view->HasContext());
  EXPECT_TRUE(view->HandleAllocated()) << "the window stays";
  EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels) << "no message";
  ASSERT_NE(view->Colormap(), 0u) << "the palette stays after the failure";
  const std::vector<TPaletteEntry> cells = ReadColormap(view->Colormap(), kPaletteEntryCount);
  EXPECT_EQ(cells, AsVector(ComputePaletteEntries(DescribePixelFormat())));
  // Literal values, so the test does not rest on ComputePaletteEntries alone: by its bits 247
  // would be (255,219,255), but the fixed colour takes its place.
  EXPECT_EQ(cells[247], (TPaletteEntry{255, 246, 240, 0}));
  EXPECT_EQ(cells[173], (TPaletteEntry{192, 192, 192, 0}));

  view->InvalidateView();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view->paints > 1; }));
  // Painting still runs, but it must stop short of RenderFrame.
  EXPECT_EQ(view->frames, 0) << "nothing is drawn without a context";
  EXPECT_EQ(strayErrors.Count(), 0);
}

TEST_F(ViewPaletteScreen8, DestroyingTheWindowFreesThePalette) {
  const struct {
    const char* what;
    bool designing;
  } cases[] = {{"running", false}, {"in design mode", true}};
  for (const auto& c : cases) {
    // Makes the window again in the second round, after the first one destroyed it.
    view->InvalidateView();
    // Saved now because the view reports 0 once the window is destroyed.
    const unsigned long colormap = view->Colormap();
    ASSERT_NE(colormap, 0u) << c.what;
    view->SetDesigning(c.designing);
    view->DestroyHandle();
    EXPECT_EQ(view->Colormap(), 0u) << c.what;
    EXPECT_EQ(QueryColormapError(colormap), BadColor) << c.what << ": the colormap outlived the window";
    view->SetDesigning(false);
  }
}

TEST_F(ViewPaletteScreen8, NewContextOrNewWindowReplacesThePalette) {
  view->InvalidateView();
  const unsigned long first = view->Colormap();
  ASSERT_NE(first, 0u);

  view->CreateContext();  // again, on the same window
  const unsigned long second = view->Colormap();
  EXPECT_NE(second, first);
  EXPECT_EQ(QueryColormapError(first), BadColor);
  EXPECT_EQ(QueryColormapError(second), 0);

  view->RecreateWnd();
  const unsigned long third = view->Colormap();
  EXPECT_NE(third, second);
  EXPECT_EQ(QueryColormapError(second), BadColor);
  EXPECT_EQ(QueryColormapError(third), 0);
}

TEST_F(ViewPaletteScreen8, PaletteNotificationsRequestARepaint) {
  ShowAndSettle();
  // Keeps every colormap alive until the test ends; freeing one inside the loop would send a
  // further ColormapNotify and add a notice to a later case.
  std::vector<std::unique_ptr<TForeignColormap>> colormaps;
  const struct {
    const char* what;
    std::function<void()> act;
    bool foreground;
  } cases[] = {
      {"colormap set on the view's window",
       [&] { colormaps.push_back(std::make_unique<TForeignColormap>(view->ViewWindow())); }, false},
      {"colormap set on the form's window",
       [&] { colormaps.push_back(std::make_unique<TForeignColormap>(FormWindow())); }, false},
      {"form activated", [&] { form.windowHandle()->requestActivate(); }, true},
  };
  for (const auto& c : cases) {
    DrainEvents();
    view->notices.clear();
    const int paints = view->paints;
    c.act();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->paints > paints; })) << c.what;
    // Compares the whole list, so a second notice for the same change fails as well.
    EXPECT_EQ(view->notices, std::vector<bool>{c.foreground}) << c.what;
  }

  // Gone with the window: a later change reaches nobody (and makes no new window).
  view->DestroyHandle();
  view->notices.clear();
  // Set on the form's window, which still exists and was watched while the view had its own.
  const TForeignColormap later(FormWindow());
  DrainEvents();
  EXPECT_TRUE(view->notices.empty());
  EXPECT_FALSE(view->HandleAllocated());
}

}  // namespace
