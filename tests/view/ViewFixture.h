// A view on a shown window of a real X server or Wayland compositor (or of
// Qt's offscreen platform with no display at all), with frame counting and
// grabs of what the frames put on screen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <string_view>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "tests/support/CompositorScreen.h"
#include "tests/support/GLDriver.h"

// A view that counts its frames and shows its context to the tests.
class TCountingView : public TOGLView {
 public:
  using TOGLView::TOGLView;
  int frames = 0;
  // When set, the next frame is also read back into `read_back`.
  bool read_next = false;
  QImage read_back;
  void RenderFrame() override {
    ++frames;
    if (!read_next) {
      TOGLView::RenderFrame();
      return;
    }
    read_next = false;
    const int counted = frames;
    read_back = CaptureFrame();  // draws this same frame, through this override again
    frames = counted;
  }
  const TRenderingContext& Context() const { return RCHandle(); }
  TDeviceContext Surface() const { return DCHandle(); }
};

// The parent of the views: a windowed control inside a shown top-level widget.
class ViewTest : public testing::Test {
 protected:
  ViewTest() {
    top.resize(640, 480);
    top.show();
    host.SetParentWidget(&top);
    host.SetBounds(0, 0, 640, 480);
  }
  ~ViewTest() override { KeepGLDriverLoaded(); }

  // A view in `host` at (0, 0) of the given client size; its window is not made yet.
  TCountingView* NewView(int width = 200, int height = 150) {
    auto* view = new TCountingView(&host);
    view->SetName("Tela3D");
    view->SetBounds(0, 0, width, height);
    view->SetParent(&host);
    return view;
  }

  static void Pump() { QApplication::processEvents(); }

  // Runs the event loop until `done` or a generous limit.
  static bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > 5000) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  // Shows the view's window and waits for its first frame, and until the
  // window's setup (late resizes and exposes) asks for no more frames.
  static void ShowAndSettle(TCountingView& view) {
    view.InvalidateView();
    ASSERT_TRUE(PumpUntil([&] { return view.CanDrawNow() && view.frames > 0; }));
    for (int quiet_turns = 0, seen = view.frames; quiet_turns < 5; seen = view.frames) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
      quiet_turns = view.frames == seen ? quiet_turns + 1 : 0;
    }
  }

  // Draws one frame through a repaint request and grabs what reached the
  // screen. Wayland has no grab of a window: there the frame is read back and
  // must show on the compositor's screen, pixel for pixel. With no display at
  // all (surfaceless GL) the frame read back is all there is.
  static QImage Frame(TCountingView& view) {
    const int before = view.frames;
    const bool without_display = QGuiApplication::platformName() == QLatin1String("offscreen");
    view.read_next = OnWayland() || without_display;
    view.InvalidateView();
    EXPECT_TRUE(PumpUntil([&] { return view.frames > before; }));
    if (without_display) return view.read_back;
    if (OnWayland()) {
      EXPECT_TRUE(CompositorShows(view.read_back)) << "the compositor does not show the frame";
      return view.read_back;
    }
    QWindow* surface = view.OwnSurface();
    return surface->screen()->grabWindow(surface->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  QWidget top;
  TWinControl host{nullptr};
};

inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
