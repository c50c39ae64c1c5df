// Frame capture: the picture read back before the swap, compared by pixels
// with what the scene draws and with what the screen shows afterwards.
#include <GL/gl.h>

#include "tests/view/ViewFixture.h"

namespace {

constexpr int kW = 200;
constexpr int kH = 150;
const QRgb kTeal = qRgb(0, 128, 128);
const QRgb kRed = qRgb(255, 0, 0);

// Draws in window coordinates, so that where each pixel lands is known: a red
// top-left quadrant (catches a picture upside down or mirrored) and a smooth
// ramp across the bottom row band (many distinct pixels to compare). It also
// leaves the pixel-read state as an application might, which the capture must
// neither suffer from nor disturb.
struct Scene {
  GLint row_length_seen = -1;
  GLint read_buffer_seen = -1;

  void Paint(TObject*) {
    glGetIntegerv(GL_PACK_ROW_LENGTH, &row_length_seen);
    glGetIntegerv(GL_READ_BUFFER, &read_buffer_seen);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kW, kH, 0, -1, 1);  // y down, as the picture's rows go
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glRecti(0, 0, kW / 2, kH / 2);
    glBegin(GL_QUADS);
    glColor3f(0, 0, 1);
    glVertex2i(0, kH - 20);
    glVertex2i(0, kH);
    glColor3f(1, 1, 0);
    glVertex2i(kW, kH);
    glVertex2i(kW, kH - 20);
    glEnd();
    glPixelStorei(GL_PACK_ROW_LENGTH, 37);
    glReadBuffer(GL_FRONT);
  }
};

class ViewCapture : public ViewTest {
 protected:
  void SetUp() override {
    view = NewView(kW, kH);
    view->SetBackgroundColor(clTeal);
    view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
    view->SetCamera(&camera);
    ShowAndSettle(*view);
  }

  // What the screen shows where the view is, from the root window (X11).
  QImage OnScreen() const {
    QWidget* widget = view->Handle();
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), kW, kH)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  Scene scene;
};

TEST_F(ViewCapture, HoldsTheFrameTheRightWayUp) {
  const QImage frame = view->CaptureFrame();
  ASSERT_EQ(frame.size(), QSize(kW, kH));
  EXPECT_EQ(frame.pixel(5, 5), kRed);
  EXPECT_EQ(frame.pixel(kW / 2 - 5, kH / 2 - 5), kRed);
  EXPECT_EQ(frame.pixel(kW - 5, 5), kTeal);
  EXPECT_EQ(frame.pixel(5, kH / 2 + 5), kTeal);
  // The ramp: blue at the left, yellow at the right.
  EXPECT_LT(qRed(frame.pixel(2, kH - 5)), 8);
  EXPECT_GT(qBlue(frame.pixel(2, kH - 5)), 247);
  EXPECT_GT(qRed(frame.pixel(kW - 3, kH - 5)), 247);
  EXPECT_LT(qBlue(frame.pixel(kW - 3, kH - 5)), 8);
}

TEST_F(ViewCapture, MatchesWhatTheScreenShows) {
  const int before = view->frames;
  const QImage frame = view->CaptureFrame();
  EXPECT_EQ(view->frames, before + 1);  // one frame drawn, and swapped like any other
  Pump();
  if (OnWayland()) {
    EXPECT_TRUE(CompositorShows(frame)) << "the compositor does not show the captured frame";
    return;
  }
  const QImage screen = OnScreen();
  ASSERT_EQ(frame.size(), screen.size());
  int differing = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) differing += frame.pixel(x, y) != screen.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ViewCapture, KeepsThePixelReadStateOfThePaintCode) {
  view->CaptureFrame();
  const QImage second = view->CaptureFrame();
  EXPECT_EQ(scene.row_length_seen, 37);
  EXPECT_EQ(scene.read_buffer_seen, GL_FRONT);
  EXPECT_EQ(second.pixel(5, 5), kRed);
}

TEST_F(ViewCapture, WithoutCameraTheBackgroundOnly) {
  view->SetCamera(nullptr);
  const QImage frame = view->CaptureFrame();
  ASSERT_EQ(frame.size(), QSize(kW, kH));
  for (const QPoint p : {QPoint(5, 5), QPoint(kW / 2, kH / 2), QPoint(5, kH - 5)}) EXPECT_EQ(frame.pixel(p), kTeal);
}

// A view whose own frame does not run the view's.
class TBlankView : public TOGLView {
 public:
  using TOGLView::TOGLView;
  void RenderFrame() override {}
};

TEST_F(ViewCapture, NullWhenTheViewDrawsNothing) {
  struct Case {
    const char* what;
    std::function<TOGLView*()> make;
  };
  const Case cases[] = {
      {"no window (no parent)", [this] { return new TOGLView(&host); }},
      {"design mode",
       [this] {
         TOGLView* v = NewView();
         v->SetDesigning(true);
         v->HandleNeeded();
         return v;
       }},
      {"own frame",
       [this] {
         auto* v = new TBlankView(&host);
         v->SetBounds(0, 0, kW, kH);
         v->SetParent(&host);
         v->HandleNeeded();
         return v;
       }},
  };
  for (const Case& c : cases) {
    TOGLView* v = c.make();
    EXPECT_TRUE(v->CaptureFrame().isNull()) << c.what;
    delete v;
  }
}

TEST(ViewCaptureHidden, DrawsWhileTheWindowIsHidden) {
  QWidget top;  // never shown
  top.resize(kW, kH);
  TWinControl host(nullptr);
  host.SetParentWidget(&top);
  host.SetBounds(0, 0, kW, kH);
  TOGLCamera camera(&host);
  auto* view = new TOGLView(&host);
  view->SetBounds(0, 0, kW, kH);
  view->SetParent(&host);
  Scene scene;
  view->SetBackgroundColor(clTeal);
  view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
  view->SetCamera(&camera);
  const QImage frame = view->CaptureFrame();
  ASSERT_EQ(frame.size(), QSize(kW, kH));
  EXPECT_EQ(frame.pixel(5, 5), kRed);
  EXPECT_EQ(frame.pixel(kW - 5, 5), kTeal);
}

}  // namespace
