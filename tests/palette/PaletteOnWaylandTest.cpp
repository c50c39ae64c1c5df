// The palette's X11 steps on Wayland, in a process that also has a DISPLAY
// naming a live X server (as desktops running Xwayland do): the application's
// windows are on the compositor, so every step does nothing and makes no X
// request, and the view draws with an RGBA context as on a TrueColor screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdlib>

#include "components/OGLView.h"
#include "platform/x11/Palette.h"
#include "platform/x11/PaletteNotifier.h"
#include "platform/x11/ScreenPixelFormat.h"
#include "tests/support/CompositorScreen.h"
#include "tests/support/GLDriver.h"
// Last: Xlib's macros.
#include "platform/x11/Display.h"

namespace {

class PaletteOnWayland : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OnWayland()) << "runs on a compositor";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs with an X display set as well";
  }
};

TEST_F(PaletteOnWayland, EveryStepDoesNothing) {
  EXPECT_EQ(AppDisplay(), nullptr) << "not Qt's platform, whatever DISPLAY says";
  EXPECT_EQ(DescribePixelFormat(), TPixelFormatDescriptor{}) << "no X screen to describe";
  TPaletteEntries entries{};
  entries[1] = {255, 0, 0, 0};
  TPalette palette = TPalette::Create(entries);
  EXPECT_FALSE(palette);
  palette.SelectAsBackground(1);
  palette.Realize();
  palette.Reset();
  int notices = 0;
  TPaletteNotifier notifier([&](bool) { ++notices; });
  notifier.Watch(1, 2);
  QApplication::processEvents();
  notifier.Stop();
  EXPECT_EQ(notices, 0);
}

class TPaletteView : public TOGLView {
 public:
  using TOGLView::TOGLView;
  int frames = 0;
  void RenderFrame() override {
    ++frames;
    TOGLView::RenderFrame();
  }
  bool HasPalette() const { return PaletteHandle() != 0; }
};

TEST_F(PaletteOnWayland, ViewDrawsWithoutPaletteAndPaletteNewsOnlyRepaint) {
  KeepGLDriverLoaded();
  QWidget form;
  form.resize(320, 240);
  form.show();
  TWinControl host(nullptr);
  host.SetParentWidget(&form);
  host.SetBounds(0, 0, 320, 240);
  auto* view = new TPaletteView(&host);
  view->SetBounds(0, 0, 200, 150);
  view->SetParent(&host);
  view->InvalidateView();
  QElapsedTimer t;
  t.start();
  while (view->frames == 0 && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(view->HasContext());
  EXPECT_FALSE(view->HasPalette());
  EXPECT_GT(view->frames, 0);
  const int frames = view->frames;
  EXPECT_FALSE(view->SystemPaletteChanged(true)) << "no palette realised";
  QApplication::processEvents();
  EXPECT_EQ(view->frames, frames + 1);
}

}  // namespace
