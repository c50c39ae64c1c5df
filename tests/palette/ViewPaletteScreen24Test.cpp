// The view on the ordinary 24-bit TrueColor screen: no palette, but palette
// notifications still repaint it.
#include "tests/palette/ViewPaletteFixture.h"

namespace {

class ViewPaletteScreen24 : public ViewPaletteTest {
 protected:
  void SetUp() override { ASSERT_EQ(ScreenDepth(), 24) << "these tests need a 24-bit screen"; }
};

TEST_F(ViewPaletteScreen24, ContextWithoutPalette) {
  ShowAndSettle();
  EXPECT_TRUE(view->HasContext());
  EXPECT_EQ(view->Colormap(), 0u);
  EXPECT_GT(view->frames, 0);
}

TEST_F(ViewPaletteScreen24, ColormapNotifyStillRepaints) {
  ShowAndSettle();
  const int frames = view->frames;
  const TForeignColormap colormap(view->ViewWindow());
  ASSERT_TRUE(ProcessEventsUntil([&] { return view->frames > frames; }));
  EXPECT_EQ(view->notices, std::vector<bool>{false});
}

// The view's answer is what the inherited handling says: whether one of its
// child controls realised a palette.
TEST_F(ViewPaletteScreen24, NotificationReturnsTheInheritedResult) {
  ShowAndSettle();
  const struct {
    const char* children;
    bool withRealisingChild;
    bool expected;
  } cases[] = {{"none", false, false}, {"one that realised a palette", true, true}};
  for (const auto& c : cases) {
    if (c.withRealisingChild) (new TRealisingControl(&host))->SetParent(view);
    for (const bool foreground : {false, true}) {
      const int paints = view->paints;
      EXPECT_EQ(view->SystemPaletteChanged(foreground), c.expected) << c.children;
      EXPECT_TRUE(ProcessEventsUntil([&] { return view->paints > paints; })) << c.children;
    }
  }
}

}  // namespace
