// The demonstration's frames as the display server shows them, on X11 and on
// Wayland alike: the first frame appears when the window is shown, a burst of
// bar changes in one turn of the event loop draws one frame with the last
// position, and the real program's first frame is the same picture. On
// Wayland the screen is the compositor's own (weston-screenshooter).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "components/OGLView.h"
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/forms/ScrollBar.h"
#include "tests/support/CompositorScreen.h"
#include "tests/support/GLDriver.h"
#include "tests/support/ViewportPixels.h"

namespace {

const QRgb kTeal = qRgb(0, 128, 128);

// The whole screen as the server shows it.
QImage Screen() {
  if (OnWayland()) return CompositorScreen();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the screen shows `picture` somewhere within a few seconds.
bool ScreenShows(const QImage& picture) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    if (FindPicture(Screen(), picture)) return true;
    QTest::qWait(50);
  }
  return false;
}

// Counts the view's frames and reads each back inside it, after the scene:
// the picture that the frame's swap puts on screen.
class TFrames {
 public:
  explicit TFrames(TForm1& form) : form_(form) { form.Tela3D->SetOnPaint(TNotifyEvent::Bind<&TFrames::Paint>(this)); }

  int count = 0;
  QImage last;

  bool WaitFor(int frames) {
    QElapsedTimer t;
    t.start();
    while (count < frames && t.elapsed() < 10000) QTest::qWait(5);
    return count >= frames;
  }

 private:
  void Paint(TObject* sender) {
    form_.Tela3DPaint(sender);
    QImage pixels = ReadViewportPixels();
    pixels.reinterpretAsFormat(QImage::Format_RGBX8888);
    last = pixels.mirrored().convertToFormat(QImage::Format_RGB32);
    ++count;
  }

  TForm1& form_;
};

class DemoOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    app_.Initialize();
    app_.CreateForm(form_);
    KeepGLDriverLoaded();
    frames_ = std::make_unique<TFrames>(*form_);
    form_->Show();
    ASSERT_TRUE(frames_->WaitFor(1)) << "no first frame after showing the window";
    QTest::qWait(20);
  }

  TApplication app_;
  TForm1* form_ = nullptr;
  std::unique_ptr<TFrames> frames_;
};

TEST_F(DemoOnScreen, FirstFrameShowsWhenTheWindowIsShown) {
  const QImage first = frames_->last;
  ASSERT_EQ(first.size(), QSize(489, 313));
  EXPECT_EQ(first.pixel(2, 2), kTeal);
  EXPECT_EQ(first.pixel(486, 310), kTeal);
  EXPECT_TRUE(ScreenShows(first)) << "the screen does not show the first frame";
}

TEST_F(DemoOnScreen, BurstOfBarChangesDrawsOneFrameWithTheLastPosition) {
  const QImage initial = frames_->last;
  const int before = frames_->count;
  for (int i = 0; i < 1000; ++i) form_->DeslocX->SetPosition(i % 21 - 10);
  form_->DeslocX->SetPosition(3);
  ASSERT_TRUE(frames_->WaitFor(before + 1));
  QTest::qWait(50);
  EXPECT_EQ(frames_->count, before + 1) << "the requests merge into one frame";
  const QImage burst = frames_->last;
  EXPECT_NE(burst, initial);
  EXPECT_TRUE(ScreenShows(burst));

  // The same position drawn again on its own gives the same picture.
  form_->Tela3D->InvalidateView();
  ASSERT_TRUE(frames_->WaitFor(before + 2));
  EXPECT_EQ(frames_->last, burst);
}

TEST(DemoProgramOnScreen, ShowsTheSameFirstFrameAsTheWindowInProcess) {
  QImage first;
  {
    TApplication app;
    app.Initialize();
    TForm1* form = nullptr;
    app.CreateForm(form);
    KeepGLDriverLoaded();
    TFrames frames(*form);
    form->Show();
    ASSERT_TRUE(frames.WaitFor(1));
    first = frames.last;
  }  // the window goes before the program starts
  QTest::qWait(50);
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LSAN_OPTIONS", "detect_leaks=0");  // its leaks are checked in process
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(TERVALO_PATH, {});
  ASSERT_TRUE(program.waitForStarted(10000));
  EXPECT_TRUE(ScreenShows(first)) << "the program's view does not show its first frame";
  program.kill();
  program.waitForFinished(5000);
}

}  // namespace
