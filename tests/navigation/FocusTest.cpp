// The keyboard focus by real clicks on X11 with no window manager (Xvfb
// alone), where nothing activates a window but the program itself: a click on
// a view takes the focus as a click on any Qt widget does, and one change of
// focus tells OnEnter / OnExit once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"
#include "tests/support/RealInput.h"

namespace {

void Settle() {
  for (int i = 0; i < 30; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

struct FocusLog {
  int enters = 0;
  int exits = 0;
  void Enter(TObject*) { ++enters; }
  void Exit(TObject*) { ++exits; }
};

// A top-level with a line edit beside the thing under test. No window
// manager runs, so the window starts inactive and nothing has the focus.
class Focus : public testing::Test {
 protected:
  Focus() {
    KeepGLDriverLoaded();
    top.resize(420, 300);
    top.move(50, 40);
    edit.setGeometry(330, 10, 80, 24);
  }
  ~Focus() override { KeepGLDriverLoaded(); }

  void ShowTop() {
    top.show();
    Settle();
    ASSERT_FALSE(top.isActiveWindow()) << "a window manager runs: this test wants none";
  }

  QWidget top;
  QLineEdit edit{&top};
};

TEST_F(Focus, AClickOnTheLineEditActivatesItsWindowAsTheViewsMust) {
  ShowTop();
  TRealInput(top.windowHandle()).Click(QPoint(340, 20));
  Settle();
  EXPECT_TRUE(top.isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), &edit);
}

TEST_F(Focus, AClickOnAViewActivatesItsWindowAndGivesItTheFocusOnce) {
  TWinControl host(nullptr);
  host.SetParentWidget(&top);
  host.SetBounds(0, 0, 320, 300);
  auto* view = new TOGLView(&host);
  view->SetBounds(10, 10, 300, 200);
  view->SetParent(&host);
  FocusLog log;
  view->SetOnEnter(TNotifyEvent::Bind<&FocusLog::Enter>(&log));
  view->SetOnExit(TNotifyEvent::Bind<&FocusLog::Exit>(&log));
  view->HandleNeeded();
  ShowTop();
  ASSERT_NE(view->OwnSurface(), nullptr);

  TRealInput(view->OwnSurface()).Click(QPoint(100, 80));
  Settle();
  EXPECT_TRUE(top.isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), view->Widget());
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.exits, 0);
  // The drawable's own focus news is not the control's.
  QFocusEvent drawable_in(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(view->OwnSurface(), &drawable_in);
  EXPECT_EQ(log.enters, 1);

  TRealInput(top.windowHandle()).Click(QPoint(340, 20));
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), &edit);
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.exits, 1);

  TRealInput(view->OwnSurface()).Click(QPoint(120, 90));
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), view->Widget());
  EXPECT_EQ(log.enters, 2);
  EXPECT_EQ(log.exits, 1);
}

TEST_F(Focus, AClickOnTheWidgetActivatesItsWindowAndGivesItTheKeyboard) {
  auto* widget = new OGLViewWidget(&top);
  widget->setGeometry(10, 10, 300, 200);
  QSignalSpy frames(widget, &OGLViewWidget::paintScene);
  ShowTop();
  ASSERT_TRUE(frames.count() > 0 || frames.wait(10000));

  TRealInput(widget->view()->OwnSurface()).Click(QPoint(100, 80));
  Settle();
  EXPECT_TRUE(top.isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), widget);
  EXPECT_TRUE(widget->hasFocus());
}

}  // namespace
