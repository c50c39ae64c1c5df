// The forms layer on a real X server: scroll-bar change rules for code and
// user input, label sizing, the form's window and the application's life.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#include "platform/model/Exception.h"

namespace {

// Counts OnChange calls and the positions they saw.
struct ChangeLog {
  // One entry per OnChange call, so comparing the whole vector checks count, order and values
  // together.
  std::vector<int> positions;
  // The cast holds because these tests bind the handler to scroll bars alone. Position() is read
  // during the call, so a logged value proves the new position was stored before OnChange fired.
  void Changed(TObject* sender) { positions.push_back(static_cast<TScrollBar*>(sender)->Position()); }
};

struct ScrollBarCase {
  const char* name;
  int position, min, max;  // start
  std::function<void(TScrollBar&)> act;
  std::vector<int> changes;  // positions seen by OnChange, in order
  int final_position;
};

TEST(ScrollBar, ChangesByCodeFireOnceAndSamePositionsNever) {
  // An empty list means OnChange must stay silent. With the position at 50 in 0..100, SetMax(20)
  // pulls it to 20 and logs {20}; with it at 0, SetMin(-10) leaves it within range and logs
  // nothing. A refused SetMax(-1) must also leave the position at 5.
  const std::vector<ScrollBarCase> cases = {
      {"same position", 10, 0, 100, [](TScrollBar& b) { b.SetPosition(10); }, {}, 10},
      {"new position", 10, 0, 100, [](TScrollBar& b) { b.SetPosition(25); }, {25}, 25},
      {"above max is clamped", 10, 0, 100, [](TScrollBar& b) { b.SetPosition(500); }, {100}, 100},
      {"below min at min", 0, 0, 100, [](TScrollBar& b) { b.SetPosition(-3); }, {}, 0},
      {"max below position", 50, 0, 100, [](TScrollBar& b) { b.SetMax(20); }, {20}, 20},
      {"min above position", 5, 0, 100, [](TScrollBar& b) { b.SetMin(8); }, {8}, 8},
      {"range around position", 0, 0, 100, [](TScrollBar& b) { b.SetMin(-10); }, {}, 0},
      {"max below min refused", 5, 0, 100, [](TScrollBar& b) { EXPECT_THROW(b.SetMax(-1), EInvalidOperation); }, {}, 5},
  };
  for (const ScrollBarCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScrollBar bar(nullptr);
    // The start values go in before the handler is bound, so moving from the default 0 to, say, 50
    // is not logged.
    bar.SetParams(c.position, c.min, c.max);
    ChangeLog log;
    bar.SetOnChange(TNotifyEvent::Bind<&ChangeLog::Changed>(&log));
    c.act(bar);
    EXPECT_EQ(log.positions, c.changes);
    EXPECT_EQ(bar.Position(), c.final_position);
  }
}

TEST(ScrollBar, Defaults) {
  TScrollBar bar(nullptr);
  EXPECT_EQ(bar.Kind(), sbHorizontal);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(bar.SmallChange(), 1);
  EXPECT_EQ(bar.LargeChange(), 1);
  EXPECT_TRUE(bar.TabStop());
}

// A form on screen holding one bar, for user input.
class BarOnForm : public testing::Test {
 protected:
  // Returns void because ASSERT_TRUE needs that. The handler is bound after SetParams but before
  // Show, so the log skips the setup yet would catch a change fired while the window is created.
  void Make(TScrollBarKind kind, int position, int min, int max) {
    form_.SetBounds(0, 0, 300, 200);
    bar_ = new TScrollBar(&form_);
    bar_->SetKind(kind);
    bar_->SetParams(position, min, max);
    // The 121-pixel side runs along the bar's axis and the 17-pixel side across it.
    bar_->SetBounds(10, 10, kind == sbVertical ? 17 : 121, kind == sbVertical ? 121 : 17);
    bar_->SetParent(&form_);
    bar_->SetOnChange(TNotifyEvent::Bind<&ChangeLog::Changed>(&log_));
    form_.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.Widget()));
    // Simulated input needs an exposed window, so focus is set after the wait.
    bar_->Widget()->setFocus();
  }
  QWidget* Bar() const { return bar_->Widget(); }

  TForm form_{nullptr};
  TScrollBar* bar_ = nullptr;
  ChangeLog log_;
};

TEST_F(BarOnForm, CreatingTheWindowFiresNothing) {
  Make(sbVertical, 10, 0, 100);
  EXPECT_TRUE(log_.positions.empty());
  EXPECT_EQ(static_cast<QScrollBar*>(Bar())->value(), 10);
}

TEST_F(BarOnForm, KeysAndArrowsMoveByOneAndReportEveryStep) {
  Make(sbHorizontal, 0, -10, 10);
  QTest::keyClick(Bar(), Qt::Key_Right);
  QTest::keyClick(Bar(), Qt::Key_PageDown);  // LargeChange 1
  QTest::keyClick(Bar(), Qt::Key_Left);
  // Four pixels from the right end lies on the arrow button, which steps by SmallChange.
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, QPoint(Bar()->width() - 4, Bar()->height() / 2));
  QTest::keyClick(Bar(), Qt::Key_Home);
  QTest::keyClick(Bar(), Qt::Key_Home);  // already there: no change
  // From 0: Right gives 1, PageDown 2, Left 1, the arrow 2, and Home jumps to the minimum, -10.
  // The second Home adds no entry.
  EXPECT_EQ(log_.positions, (std::vector<int>{1, 2, 1, 2, -10}));
  EXPECT_EQ(bar_->Position(), -10);
}

TEST_F(BarOnForm, VerticalBarHasItsMinimumAtTheTop) {
  Make(sbVertical, 10, 0, 100);
  // A click near the top lowers the position, 10 to 9; the two near the bottom raise it to 10 and
  // 11. Down, Up and PageUp then give 12, 11 and 10.
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, QPoint(Bar()->width() / 2, 4));
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, QPoint(Bar()->width() / 2, Bar()->height() - 4));
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, QPoint(Bar()->width() / 2, Bar()->height() - 4));
  QTest::keyClick(Bar(), Qt::Key_Down);
  QTest::keyClick(Bar(), Qt::Key_Up);
  QTest::keyClick(Bar(), Qt::Key_PageUp);
  EXPECT_EQ(log_.positions, (std::vector<int>{9, 10, 11, 12, 11, 10}));
}

TEST(Label, AutoSizeFollowsTheTextToTheRightInTheFormsFont) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 100);
  auto* label = new TLabel(&form);
  label->SetBounds(40, 20, 119, 13);
  label->SetParent(&form);
  label->SetCaption("Rot Y");
  form.Show();
  ASSERT_NE(label->Widget(), nullptr);
  // Measured once the widget exists, so both widths come from the font it really uses.
  const int short_width = label->Width();
  label->SetCaption("Rot Y = 360");
  EXPECT_EQ(label->Left(), 40);
  EXPECT_EQ(label->Top(), 20);
  EXPECT_GT(label->Width(), short_width);
  // The width is exactly the text's advance, with no padding, and replaces the 119 set at first.
  EXPECT_EQ(label->Width(), label->Widget()->fontMetrics().horizontalAdvance("Rot Y = 360"));
  EXPECT_EQ(label->Widget()->geometry(), QRect(40, 20, label->Width(), label->Height()));
  // The stored font does not exist here: an 11-pixel sans-serif stands in.
  const QFontInfo info(label->Widget()->font());
  // QFontInfo reports the font that was matched, where QFont would repeat the one requested.
  EXPECT_EQ(info.pixelSize(), 11);
  EXPECT_NE(info.family(), "MS Sans Serif");
}

TEST(Form, WindowHasTheClientSizeAtTheStoredPlaceAndStaysHiddenUntilShown) {
  TForm form(nullptr);
  form.SetBounds(150, 124, 557, 392);
  // SetBounds takes the outer size. The client area is 8 pixels narrower and 27 lower: 557 - 8 =
  // 549 and 392 - 27 = 365.
  EXPECT_EQ(form.ClientWidth(), 549);
  EXPECT_EQ(form.ClientHeight(), 365);
  // Handle() creates the window without showing it.
  QWidget* window = form.Handle();
  EXPECT_TRUE(window->isWindow());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(549, 365));
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // QWidget::geometry() leaves out any window frame, so the client area itself must sit at 150,
  // 124.
  EXPECT_EQ(window->geometry(), QRect(150, 124, 549, 365));
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST(Form, ResizingTheWindowMovesNoControl) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 557, 392);
  auto* bar = new TScrollBar(&form);
  bar->SetBounds(208, 344, 121, 16);
  bar->SetParent(&form);
  form.Show();
  form.Widget()->resize(800, 600);
  QCoreApplication::processEvents();
  // At 200 x 100 the bar at 208, 344 lies wholly outside the window, yet must keep its place.
  // Events are processed after each resize so that any layout reaction happens before the checks.
  form.Widget()->resize(200, 100);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->Widget()->geometry(), QRect(208, 344, 121, 16));
  EXPECT_EQ(bar->Left(), 208);
  EXPECT_EQ(bar->Width(), 121);
}

// Records what the global reference held while the form was being built.
class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* owner);
  static TProbeForm* Instance;
  TProbeForm* seen_in_constructor = nullptr;
};
TProbeForm* TProbeForm::Instance = nullptr;
// The copy is non-null only if CreateForm stored the pointer before this constructor body ran.
TProbeForm::TProbeForm(TComponent* owner) : TForm(owner) { seen_in_constructor = Instance; }

TEST(Application, CreateFormSetsTheReferenceFirstAndRunEndsWhenTheMainFormCloses) {
  TApplication app;
  EXPECT_EQ(Application, &app);
  app.Initialize();  // the test already runs a toolkit: nothing to start
  TProbeForm* second = nullptr;
  // The form created first becomes the main form, so the order of these two calls matters.
  app.CreateForm(TProbeForm::Instance);
  app.CreateForm(second);
  ASSERT_NE(TProbeForm::Instance, nullptr);
  EXPECT_EQ(TProbeForm::Instance->seen_in_constructor, TProbeForm::Instance);
  EXPECT_EQ(app.MainForm(), TProbeForm::Instance);
  EXPECT_EQ(TProbeForm::Instance->Owner(), &app);

  // Both timers are set before Run, which blocks. Had closing the second form ended the loop, the
  // 50 ms timer would not have closed the main form, and the check after Run would fail.
  QTimer::singleShot(0, [&] { second->Close(); });  // not the main form: the loop goes on
  QTimer::singleShot(50, [&] {
    EXPECT_TRUE(TProbeForm::Instance->Visible());
    TProbeForm::Instance->Close();
  });
  app.Run();
  EXPECT_FALSE(TProbeForm::Instance->Visible());
  // The static pointer outlives app, which owns the form.
  TProbeForm::Instance = nullptr;
}

}  // namespace
