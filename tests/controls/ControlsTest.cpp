// Controls on a real X server or Wayland compositor: window creation on
// demand, the create/destroy moments, destruction order, merged paint
// requests, own surfaces, child widgets of non-windowed controls, mouse input
// and description children.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/controls/CustomControl.h"
#include "platform/model/Exception.h"

namespace {

// Shared by all probes and logged components, so that the order of events across several objects
// can be compared as one list; the fixture empties it before each of its tests.
std::vector<std::string> g_log;

// Records its window moments and paints; destroys its window from its own
// destructor so that the WMDestroy override still runs.
class TProbe : public TCustomControl {
 public:
  explicit TProbe(TComponent* owner, std::uint32_t class_style = 0)
      : TCustomControl(owner), class_style_(class_style) {}
  // The name is logged last, so a window's "destroy" line comes before the "~" line of its
  // control, and children freed by the base destructor are logged after their parent.
  ~TProbe() override {
    BeginDestruction();
    DestroyHandle();
    g_log.push_back("~" + Name());
  }
  int paints = 0;

 protected:
  void AdjustWindowParams(TCreateParams& params) override {
    TCustomControl::AdjustWindowParams(params);
    // The base class sets its parameters first; adding the bits with |= keeps whatever class style
    // it chose.
    params.WindowClassStyle |= class_style_;
  }
  void WMCreate() override { g_log.push_back("create " + Name()); }
  void WMDestroy() override { g_log.push_back("destroy " + Name()); }
  void PaintView() override { ++paints; }

 private:
  std::uint32_t class_style_;
};

// A non-visual component whose end is logged.
class TLogged : public TComponent {
 public:
  using TComponent::TComponent;
  ~TLogged() override { g_log.push_back("~" + Name()); }
};

// A non-windowed control shown through a widget of its own.
class TTextControl : public TControl {
 public:
  using TControl::TControl;

 protected:
  std::unique_ptr<QWidget> CreateWidget(QWidget* parent) override { return std::make_unique<QLabel>("text", parent); }
};

class Controls : public testing::Test {
 protected:
  // The host is shown before any control exists, because a Qt child widget counts as visible only
  // when its ancestors are shown too.
  void SetUp() override {
    g_log.clear();
    host.resize(640, 480);
    host.show();
  }
  void Pump() { QApplication::processEvents(); }

  QWidget host;
};

// Makes a control on the heap that its owner frees, unless a test deletes it sooner. The parent
// comes last for a reason: if it already has a window, SetParent creates the child's window at
// once, and by then the name to log and the bounds to use must be set. With a null parent the
// control stays unattached.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const std::string& name, int l = 0, int t = 0, int w = 50, int h = 40) {
  auto* c = new T(owner);
  c->SetName(name);
  c->SetBounds(l, t, w, h);
  if (parent) c->SetParent(parent);
  return c;
}

TEST_F(Controls, HandleWithoutParentWindowRaises) {
  TProbe probe(nullptr);
  probe.SetName("Orphan");
  // Caught by hand rather than with EXPECT_THROW because the message is compared too, including
  // the control's name in it.
  try {
    probe.Handle();
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(),
                 "Control 'Orphan' has no parent window: set its Parent, or SetParentWidget to put it in a widget");
  }
  EXPECT_FALSE(probe.HandleAllocated());
}

TEST_F(Controls, ChildHandleCreatesParentFirstAndSitsAtItsBounds) {
  TProbe outer(nullptr);
  outer.SetName("Outer");
  outer.SetParentWidget(&host);
  outer.SetBounds(0, 0, 300, 200);
  auto* inner = Make<TProbe>(&outer, &outer, "Inner", 10, 20, 30, 40);
  EXPECT_FALSE(outer.HandleAllocated());

  // Asking for the inner window alone is enough: the log shows the outer one created first, since
  // the inner widget needs it as its Qt parent.
  QWidget* w = inner->Handle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"create Outer", "create Inner"}));
  EXPECT_EQ(w->parentWidget(), outer.Handle());
  EXPECT_EQ(w->geometry(), QRect(10, 20, 30, 40));
  EXPECT_TRUE(w->isVisible());

  inner->SetBounds(5, 6, 70, 80);
  EXPECT_EQ(w->geometry(), QRect(5, 6, 70, 80));
  // Qt moving the widget (a layout) updates the bounds.
  w->setGeometry(1, 2, 3, 4);
  // The first and last numbers of (1, 2, 3, 4) are checked, so both the position and the size must
  // have come back from the widget.
  EXPECT_EQ(inner->Left(), 1);
  EXPECT_EQ(inner->Height(), 4);
}

TEST_F(Controls, ParentWindowBringsChildWindowsAlong) {
  TProbe outer(nullptr);
  outer.SetName("Outer");
  outer.SetParentWidget(&host);
  Make<TProbe>(&outer, &outer, "A");
  outer.Handle();
  // Handle() is not called for B; setting the parent creates its window, whereas A waited for
  // Outer's.
  Make<TProbe>(&outer, &outer, "B");  // put in after the parent's window exists
  EXPECT_EQ(g_log, (std::vector<std::string>{"create Outer", "create A", "create B"}));
}

TEST_F(Controls, DestructionTakesWindowsDownThenChildrenThenOwnedComponents) {
  auto* outer = new TProbe(nullptr);
  outer->SetName("Outer");
  outer->SetParentWidget(&host);
  Make<TProbe>(outer, outer, "A");
  auto* camera = new TLogged(outer);
  camera->SetName("Cam");
  Make<TProbe>(outer, outer, "B");
  outer->Handle();
  g_log.clear();

  delete outer;
  // The windows go first, children in the order they were put in and then the parent. The objects
  // follow: Outer's own destructor body ends, then its child controls are freed last to first, and
  // the remaining owned component comes after them although it was made before B. No "destroy"
  // line appears twice, because the windows are already gone when B and A are deleted.
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy A", "destroy B", "destroy Outer", "~Outer", "~B", "~A", "~Cam"}));
}

TEST_F(Controls, DestroyingAChildAloneRunsItsOverride) {
  TProbe outer(nullptr);
  outer.SetName("Outer");
  outer.SetParentWidget(&host);
  auto* a = Make<TProbe>(&outer, &outer, "A");
  outer.Handle();
  g_log.clear();
  delete a;
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy A", "~A"}));
  // The child must leave its parent's list when deleted, or the parent would later reach a dead
  // object.
  EXPECT_EQ(outer.ControlCount(), 0);
}

TEST_F(Controls, InvalidationsBeforeThePaintMergeIntoOne) {
  TProbe outer(nullptr);
  outer.SetParentWidget(&host);
  auto* p = Make<TProbe>(&outer, &outer, "P");
  p->Invalidate();  // no window: nothing to paint
  Pump();
  EXPECT_EQ(p->paints, 0);
  EXPECT_FALSE(p->HandleAllocated());

  p->Handle();
  Pump();  // the first paints after showing
  // Showing a window causes paints of its own, whose number is not fixed; clearing the count
  // afterwards leaves just those the requests below cause.
  p->paints = 0;
  for (int i = 0; i < 5; ++i) p->Invalidate();
  EXPECT_EQ(p->paints, 0) << "served at the next turn of the event loop, not at once";
  Pump();
  EXPECT_EQ(p->paints, 1);
  // A second turn with no new request must not paint, which shows that the merged request was used
  // up.
  Pump();
  EXPECT_EQ(p->paints, 1);
}

TEST_F(Controls, OwnSurfaceLastsForTheWindowAndIsNewAfterRecreation) {
  TProbe outer(nullptr);
  outer.SetName("Outer");
  outer.SetParentWidget(&host);
  auto* own = new TProbe(&outer, CS_OWNDC);
  own->SetName("Own");
  own->SetBounds(0, 0, 64, 48);
  own->SetParent(&outer);
  // QPointer turns null when its object is deleted, so the test can tell later that the old
  // surface is gone without touching freed memory. The surface is null at this point because no
  // window has been created yet.
  QPointer<QWindow> surface = own->OwnSurface();
  EXPECT_EQ(surface, nullptr);
  own->Handle();
  surface = own->OwnSurface();
  ASSERT_NE(surface, nullptr);
  // Outer was made without CS_OWNDC, so having a window does not by itself give it a surface.
  EXPECT_EQ(outer.OwnSurface(), nullptr);
  Pump();
  EXPECT_EQ(own->OwnSurface(), surface);
  EXPECT_EQ(surface->size(), QSize(64, 48));

  g_log.clear();
  own->RecreateWnd();
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy Own", "create Own"}));
  EXPECT_TRUE(surface.isNull()) << "the old surface went with the old window";
  EXPECT_NE(own->OwnSurface(), nullptr);
}

TEST_F(Controls, OwnSurfaceThatCanDrawIsPaintedAndMergesRequests) {
  TProbe outer(nullptr);
  outer.SetParentWidget(&host);
  outer.SetBounds(0, 0, 200, 200);
  auto* own = new TProbe(&outer, CS_OWNDC);
  own->SetBounds(0, 0, 64, 48);
  own->SetParent(&outer);
  own->Handle();
  // processEvents returns at once when nothing is queued: bound the wait by time.
  QElapsedTimer waited;
  waited.start();
  while (!own->CanDrawNow() && waited.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The short sleep keeps the loop from spinning while the window system prepares the surface;
    // after five seconds the assertion below fails the test instead of letting it hang.
    QThread::msleep(2);
  }
  ASSERT_TRUE(own->CanDrawNow());
  Pump();
  // A lower bound, since the window system may ask for further paints while the surface appears;
  // the exact count is checked after the reset.
  EXPECT_GE(own->paints, 1) << "a surface that becomes able to draw asks for a paint";
  own->paints = 0;
  own->Invalidate();
  own->Invalidate();
  Pump();
  EXPECT_EQ(own->paints, 1);
}

TEST_F(Controls, NonWindowedControlShowsItsWidgetInsideTheParentWindow) {
  TProbe outer(nullptr);
  outer.SetParentWidget(&host);
  auto* text = Make<TTextControl>(&outer, &outer, "Text", 7, 8, 90, 20);
  EXPECT_EQ(text->Widget(), nullptr);
  outer.Handle();
  QPointer<QWidget> label = text->Widget();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(qobject_cast<QLabel*>(label.data()), nullptr);
  EXPECT_EQ(label->parentWidget(), outer.Handle());
  EXPECT_EQ(label->geometry(), QRect(7, 8, 90, 20));

  outer.RecreateWnd();
  // The label is a child of the old window and dies with it, so the control must build a new
  // widget in the new window.
  EXPECT_TRUE(label.isNull());
  ASSERT_NE(text->Widget(), nullptr);
  EXPECT_EQ(text->Widget()->parentWidget(), outer.Handle());

  text->SetParent(nullptr);
  EXPECT_EQ(text->Widget(), nullptr);
  // Outer still owns the control after it has lost its parent; deleting it here also takes it off
  // the owner's hands before outer is destroyed.
  delete text;
}

struct MouseLog {
  std::vector<std::string> lines;
  void Down(TObject*, TMouseButton b, TShiftState s, int x, int y) {
    lines.push_back("down " + std::to_string(int(b)) + " " + std::to_string(s) + " " + std::to_string(x) + "," +
                    std::to_string(y));
  }
  void Move(TObject*, TShiftState s, int x, int y) {
    lines.push_back("move " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  // The shift state is left unnamed and out of the line, so the release lines have one number
  // fewer than the press line.
  void Up(TObject*, TMouseButton b, TShiftState, int x, int y) {
    lines.push_back("up " + std::to_string(int(b)) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void Click(TObject*) { lines.push_back("click"); }
};

TEST_F(Controls, MouseInputReachesTheEvents) {
  TProbe outer(nullptr);
  outer.SetParentWidget(&host);
  auto* p = Make<TProbe>(&outer, &outer, "P", 0, 0, 100, 100);
  MouseLog log;
  p->SetOnMouseDown(TMouseEvent::Bind<&MouseLog::Down>(&log));
  p->SetOnMouseMove(TMouseMoveEvent::Bind<&MouseLog::Move>(&log));
  p->SetOnMouseUp(TMouseEvent::Bind<&MouseLog::Up>(&log));
  p->SetOnClick(TNotifyEvent::Bind<&MouseLog::Click>(&log));
  QWidget* w = p->Handle();
  // Delivers the event synchronously to the widget, so no pumping is needed before the log is
  // read. `button` is the one that changed and `buttons` those held afterwards, which is why a
  // release passes NoButton for the second.
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, mods);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  send(QEvent::MouseMove, {11, 21}, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  send(QEvent::MouseButtonRelease, {12, 22}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  send(QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);  // outside: no click
  // With just the left button held the state is 8, as the move shows; Shift adds 1 and makes the
  // press 9. The click follows the first release, at 12,22 within the 100 by 100 control, while
  // the one at 500,500 logs its "up" alone.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"down 0 9 10,20", "move 8 11,21", "up 0 12,22", "click", "up 0 500,500"}));
}

TEST_F(Controls, DescriptionChildrenAreTheRootOwnedControlsInOrder) {
  TComponent root(nullptr);
  TComponent other(nullptr);
  // Declared after root, its owner, so it is destroyed first and root never tries to delete an
  // object on the stack.
  TProbe outer(&root);
  auto* a = Make<TProbe>(&root, nullptr, "A");
  auto* foreign = Make<TProbe>(&other, &outer, "X");
  auto* b = Make<TTextControl>(&root, nullptr, "B");
  b->SetParentComponent(&outer);
  a->SetParentComponent(&outer);
  std::vector<TComponent*> seen;
  outer.GetChildren([&](TComponent* c) { seen.push_back(c); }, &root);
  // B comes before A because it was attached first, though it was created last. X is missing: its
  // parent is outer, but its owner is not the root passed in.
  EXPECT_EQ(seen, (std::vector<TComponent*>{b, a}));
  EXPECT_EQ(a->GetParentComponent(), &outer);
  EXPECT_TRUE(a->HasParent());
  EXPECT_EQ(foreign->Parent(), &outer);
  // A is already inside outer, so this would close a circle of parents.
  EXPECT_THROW(outer.SetParent(a), EInvalidOperation);
}

TEST(ControlClass, PublishesTheBoundsAndThreeMore) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TControl::StaticClass().Properties()) names.emplace_back(p->Name);
  // The inherited Name and Tag come first, and the order is part of the comparison, so moving a
  // property fails the test as well.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint",
                                             "HelpContext"}));
  TControl c(nullptr);
  EXPECT_EQ(c.Color(), clWindow);
  EXPECT_EQ(c.TabOrder(), -1);
  EXPECT_EQ(c.Align(), alNone);
  EXPECT_TRUE(c.Visible());
}

}  // namespace
