// A view on a shown form of a real X server, with what the palette tests
// watch: paints, frames, the palette notifications and the palette's colormap.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "components/OGLView.h"
#include "platform/x11/NativeWindow.h"
#include "tests/palette/X11Support.h"
#include "tests/support/GLDriver.h"

class TPaletteView : public TOGLView {
 public:
  using TOGLView::CreateContext;
  using TOGLView::TOGLView;

  int paints = 0;
  int frames = 0;
  std::vector<bool> notices;  // the foreground flag of each palette notification

  void PaintView() override {
    ++paints;
    TOGLView::PaintView();
  }
  void RenderFrame() override {
    ++frames;
    TOGLView::RenderFrame();
  }
  bool SystemPaletteChanged(bool foreground) override {
    notices.push_back(foreground);
    return TOGLView::SystemPaletteChanged(foreground);
  }

  unsigned long Colormap() const { return PaletteHandle(); }
  TNativeWindow ViewWindow() const { return OwnSurface()->winId(); }
};

// A child control that reports having realised a palette of its own.
class TRealisingControl : public TControl {
 public:
  using TControl::TControl;
  bool SystemPaletteChanged(bool /*foreground*/) override { return true; }
};

class ViewPaletteTest : public testing::Test {
 protected:
  ViewPaletteTest() {
    KeepGLDriverLoaded();
    form.resize(320, 240);
    form.show();
    host.SetParentWidget(&form);
    host.SetBounds(0, 0, 320, 240);
    view = new TPaletteView(&host);
    view->SetBounds(0, 0, 200, 150);
    view->SetParent(&host);
  }

  TNativeWindow FormWindow() const { return form.windowHandle()->winId(); }

  // Makes the view's window and waits until it has been painted once.
  void ShowAndSettle() {
    view->InvalidateView();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->OwnSurface()->isExposed() && view->paints > 0; }));
    DrainEvents();
  }

  QWidget form;
  TWinControl host{nullptr};
  TPaletteView* view = nullptr;  // owned by host
};

// Sets a fresh colormap of `window`'s visual on it, which reports a
// ColormapNotify there. Freed again when the scope ends.
class TForeignColormap {
 public:
  explicit TForeignColormap(TNativeWindow window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(AppDisplay(), window, &attributes);
    colormap_ = XCreateColormap(AppDisplay(), window, attributes.visual, AllocNone);
    XSetWindowColormap(AppDisplay(), window, colormap_);
  }
  ~TForeignColormap() { XFreeColormap(AppDisplay(), colormap_); }
  TForeignColormap(const TForeignColormap&) = delete;
  TForeignColormap& operator=(const TForeignColormap&) = delete;

 private:
  Colormap colormap_;
};
