// Drives the real program as a user would: starts it on this test's Xvfb,
// clicks the scroll bars' arrows and presses keys with xdotool, and compares
// what the screen shows in the view's region.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

// After Qt: Xlib defines macros (Bool, Status) that Qt uses as names.
#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Client-area layout of the main window (the description's values).
struct Rect {
  int x, y, w, h;
};
constexpr Rect kView{8, 0, 489, 313};
constexpr Rect kScrollCamZ{520, 240, 17, 89};
constexpr Rect kDeslocX{208, 344, 121, 16};
constexpr Rect kRotY{208, 320, 121, 16};
constexpr int kClientWidth = 549;
constexpr int kClientHeight = 365;

// Points on the bars' arrows, a few pixels in from each end.
QPoint StartArrow(const Rect& bar, bool vertical) {
  return vertical ? QPoint(bar.x + bar.w / 2, bar.y + 4) : QPoint(bar.x + 4, bar.y + bar.h / 2);
}
QPoint EndArrow(const Rect& bar, bool vertical) {
  return vertical ? QPoint(bar.x + bar.w / 2, bar.y + bar.h - 5) : QPoint(bar.x + bar.w - 5, bar.y + bar.h / 2);
}

std::string Xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) {
    ADD_FAILURE() << "xdotool " << args.join(' ').toStdString()
                  << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput().trimmed().toStdString();
}

void Sleep(int ms) {
  QCoreApplication::processEvents();
  QThread::msleep(static_cast<unsigned long>(ms));
}

// Pixels that differ between two images of the same size.
int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Under the sanitizers the program's memory errors still fail it; its
    // leaks are checked in process (main_window_tests), because at exit the
    // GL driver is gone and its own leaks cannot be told from ours.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LSAN_OPTIONS", "detect_leaks=0");
    program_.setProcessEnvironment(env);
    program_.start(TERVALO_PATH, {});
    ASSERT_TRUE(program_.waitForStarted(10000));
    window_ = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Exemplo B.*sico de Open GL$"});
    ASSERT_FALSE(window_.empty());
    window_ = window_.substr(0, window_.find('\n'));
    ReadGeometry();
    // Without a window manager nothing gives the window the keyboard: take it.
    Xdotool({"windowfocus", "--sync", QString::fromStdString(window_)});
    initial_ = WaitForView([](const QImage& img) { return img.pixel(2, 2) == qRgb(0, 128, 128); });
  }

  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
  }

  void ReadGeometry() {
    std::map<std::string, int> g;
    const std::string out = Xdotool({"getwindowgeometry", "--shell", QString::fromStdString(window_)});
    for (const QString& line : QString::fromStdString(out).split('\n')) {
      const auto kv = line.split('=');
      if (kv.size() == 2) g[kv[0].toStdString()] = kv[1].toInt();
    }
    origin_ = QPoint(g["X"], g["Y"]);
    size_ = QSize(g["WIDTH"], g["HEIGHT"]);
  }

  QImage GrabView() const {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin_.x() + kView.x, origin_.y() + kView.y, kView.w, kView.h)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The view once it shows a picture that holds `done` and has stopped changing.
  QImage WaitForView(const std::function<bool(const QImage&)>& done) const {
    QElapsedTimer timer;
    timer.start();
    QImage last = GrabView();
    while (timer.elapsed() < 10000) {
      Sleep(50);
      QImage now = GrabView();
      if (now == last && done(now)) return now;
      last = std::move(now);
    }
    ADD_FAILURE() << "the view did not reach the expected picture";
    return last;
  }
  QImage WaitForChangeFrom(const QImage& before) const {
    return WaitForView([&](const QImage& img) { return img != before; });
  }
  QImage WaitForSame(const QImage& expected) const {
    return WaitForView([&](const QImage& img) { return img == expected; });
  }

  void Click(QPoint client) const {
    Xdotool({"mousemove", "--window", QString::fromStdString(window_), QString::number(client.x()),
             QString::number(client.y()), "click", "1"});
  }
  void Key(const QString& key) const { Xdotool({"key", "--window", QString::fromStdString(window_), key}); }

  // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
  void RequestClose() const {
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    const Window win = std::stoul(window_);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XCloseDisplay(dpy);
  }

  QProcess program_;
  std::string window_;
  QPoint origin_;
  QSize size_;
  QImage initial_;
};

TEST_F(EndToEnd, WindowHasTheLayoutsClientSizeAtItsPlace) {
  EXPECT_EQ(size_, QSize(kClientWidth, kClientHeight));
  EXPECT_EQ(origin_, QPoint(150, 124));
}

TEST_F(EndToEnd, ArrowsMoveTheSceneAndTheCameraAndMovingBackRestoresThePicture) {
  struct Case {
    const char* bar;
    Rect rect;
    bool vertical;
  };
  for (const Case& c :
       {Case{"DeslocX", kDeslocX, false}, Case{"RotY", kRotY, false}, Case{"ScrollCamZ", kScrollCamZ, true}}) {
    SCOPED_TRACE(c.bar);
    Click(EndArrow(c.rect, c.vertical));
    const QImage moved = WaitForChangeFrom(initial_);
    EXPECT_NE(moved, initial_);
    Click(StartArrow(c.rect, c.vertical));
    EXPECT_EQ(WaitForSame(initial_), initial_);
  }
}

TEST_F(EndToEnd, KeysOnTheFocusedBarGiveTheSamePictureAsArrows) {
  Click(EndArrow(kDeslocX, false));  // DeslocX to 1, and the keyboard focus
  const QImage shifted = WaitForChangeFrom(initial_);
  Key("Left");  // back to 0
  EXPECT_EQ(WaitForSame(initial_), initial_);
  Key("Right");  // 1 again
  EXPECT_EQ(WaitForSame(shifted), shifted);
  // At the right end the scene is shifted out of sight: only the background is left.
  Key("End");
  const QImage empty = WaitForView([](const QImage& img) {
    return img.pixel(img.width() / 2, img.height() / 2) == qRgb(0, 128, 128);
  });
  for (int y = 0; y < empty.height(); y += 7)
    for (int x = 0; x < empty.width(); x += 7) ASSERT_EQ(empty.pixel(x, y), qRgb(0, 128, 128)) << x << "," << y;
}

TEST_F(EndToEnd, TabMovesTheFocusFromBarToBarInTabOrder) {
  Click(EndArrow(kScrollCamZ, true));  // ScrollCamZ to 11, focus on it (tab order 1)
  const QImage farther = WaitForChangeFrom(initial_);
  Click(StartArrow(kScrollCamZ, true));
  WaitForSame(initial_);
  Key("Tab");  // DeslocX (tab order 2)
  Key("Right");
  const QImage shifted = WaitForChangeFrom(initial_);
  EXPECT_NE(shifted, farther);
  Click(StartArrow(kDeslocX, false));
  EXPECT_EQ(WaitForSame(initial_), initial_);
}

TEST_F(EndToEnd, FullTurnOfRotYGivesThePictureAtZero) {
  Click(EndArrow(kRotY, false));
  WaitForChangeFrom(initial_);
  // A full turn goes through sine and cosine in single precision, which may
  // move a few edge pixels; the picture is otherwise the one at 0.
  Key("End");  // 360 degrees
  const QImage turned = WaitForView([&](const QImage& img) { return DifferingPixels(img, initial_) < 200; });
  EXPECT_LT(DifferingPixels(turned, initial_), 200);
}

TEST_F(EndToEnd, ClosingTheWindowEndsTheProgramCleanly) {
  RequestClose();
  ASSERT_TRUE(program_.waitForFinished(20000));
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace
