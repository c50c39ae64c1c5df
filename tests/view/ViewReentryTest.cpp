// Calls that would draw or bind, made from inside a frame, leave the frame
// under way alone; and whatever the paint code throws, a frame leaves the
// context unbound, selection mode and the capture behind it.
#include <GL/gl.h>

#include <stdexcept>
#include <string>
#include <tuple>

#include "tests/view/QuadScene.h"
#include "tests/view/ViewFixture.h"

namespace {

enum class Hook { Paint, ContextCreated, ResizeScene };
enum class Call { WorldPointAt, ObjectAt, CaptureFrame };

// What a call made from a hook gave, and whether the frame still had its context.
struct Seen {
  int calls = 0;
  bool answered = false;  // a point, names or a picture
  bool current_after = true;

  void Make(Call call, TOGLView& view) {
    ++calls;
    const int centre_x = view.ClientWidth() / 2;
    const int centre_y = view.ClientHeight() / 2;
    switch (call) {
      case Call::WorldPointAt: answered |= view.WorldPointAt(centre_x, centre_y).has_value(); break;
      case Call::ObjectAt: answered |= !view.ObjectAt(centre_x, centre_y).empty(); break;
      case Call::CaptureFrame: answered |= !view.CaptureFrame().isNull(); break;
    }
    current_after = current_after && view.IsCurrent();
  }
};

using HookAndCall = std::tuple<Hook, Call>;

class Reentry : public ViewTest, public testing::WithParamInterface<HookAndCall> {
 public:
  void Created(TObject* sender) { seen.Make(std::get<1>(GetParam()), *static_cast<TOGLView*>(sender)); }
  void Resized(TObject* sender, int, int) { Created(sender); }

 protected:
  void SetUp() override {
    QuadScene::Aim(camera);
    view = NewView();
    view->SetOnPaint(TNotifyEvent::Bind<&QuadScene::Paint>(&scene));
  }
  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  QuadScene scene;
  Seen seen;
};

TEST_P(Reentry, NeitherDrawsNorUnbindsTheFrameUnderWayAndAnswersNothing) {
  const auto [hook, call] = GetParam();
  switch (hook) {
    case Hook::Paint: scene.before = [this, call = call](TOGLView& v) { seen.Make(call, v); }; break;
    case Hook::ContextCreated: view->SetOnContextCreated(TNotifyEvent::Bind<&Reentry::Created>(this)); break;
    case Hook::ResizeScene: view->SetOnResizeScene(TResizeSceneEvent::Bind<&Reentry::Resized>(this)); break;
  }
  view->SetCamera(&camera);
  ShowAndSettle(*view);
  // The picture of a frame whose paint code made the call before it drew.
  const QImage frame = Frame(*view);
  ASSERT_GE(seen.calls, 1) << "the hook never ran";
  EXPECT_TRUE(seen.current_after) << "the call unbound the frame's context";
  EXPECT_FALSE(seen.answered) << "no finished frame to answer for inside one";
  EXPECT_EQ(frame.pixel(100, 75), Rgb(255, 0, 0)) << "the frame was lost";
  EXPECT_EQ(scene.paints, view->frames) << "the call drew a frame of its own";
  // Again at a new size, after a finished frame: the size's event comes
  // with a last frame to answer for, but inside the next one.
  const int calls = seen.calls;
  view->SetBounds(0, 0, 210, 150);
  EXPECT_EQ(Frame(*view).pixel(100, 75), Rgb(255, 0, 0)) << "the frame was lost";
  if (hook != Hook::ContextCreated) {
    EXPECT_GT(seen.calls, calls);
  }
  EXPECT_TRUE(seen.current_after) << "the call unbound the frame's context";
  EXPECT_FALSE(seen.answered);
  // Outside the frame the calls answer again.
  EXPECT_TRUE(view->WorldPointAt(100, 75));
  EXPECT_EQ(view->ObjectAt(100, 75), std::vector<std::uint32_t>{9});
}

std::string CaseName(const testing::TestParamInfo<HookAndCall>& info) {
  static const char* const hook_names[] = {"OnPaint", "OnContextCreated", "OnResizeScene"};
  static const char* const call_names[] = {"WorldPointAt", "ObjectAt", "CaptureFrame"};
  return std::string(hook_names[int(std::get<0>(info.param))]) + "_" + call_names[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Hooks, Reentry,
                         testing::Combine(testing::Values(Hook::Paint, Hook::ContextCreated, Hook::ResizeScene),
                                          testing::Values(Call::WorldPointAt, Call::ObjectAt, Call::CaptureFrame)),
                         CaseName);

// Paint code that throws once, in the frame the case's call draws.
class ThrowingPaint : public ViewTest {
 public:
  void Resized(TObject*, int, int) {
    if (!throw_resize) return;
    throw_resize = false;
    throw std::runtime_error("resize failed");
  }

 protected:
  void SetUp() override {
    QuadScene::Aim(camera);
    view = NewView();
    view->SetOnPaint(TNotifyEvent::Bind<&QuadScene::Paint>(&scene));
    view->SetCamera(&camera);
    ShowAndSettle(*view);
    scene.before = [this](TOGLView&) {
      if (throw_next) {
        throw_next = false;
        throw std::runtime_error("paint failed");
      }
    };
  }

  // After the throw: unbound, and ordinary frames and picks as before.
  void ExpectTheViewAsBefore() {
    EXPECT_FALSE(view->IsCurrent()) << "the context stayed bound";
    EXPECT_EQ(Frame(*view).pixel(100, 75), Rgb(255, 0, 0)) << "the next frame drew nothing";
    EXPECT_EQ(view->ObjectAt(100, 75), std::vector<std::uint32_t>{9});
    EXPECT_TRUE(view->WorldPointAt(100, 75));
    EXPECT_FALSE(view->CaptureFrame().isNull());
  }

  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  QuadScene scene;
  bool throw_next = true;
  bool throw_resize = true;
};

TEST_F(ThrowingPaint, InsideCaptureFrameLeavesNoCaptureBehind) {
  EXPECT_THROW(view->CaptureFrame(), std::runtime_error);
  ExpectTheViewAsBefore();
}

TEST_F(ThrowingPaint, InsideObjectAtLeavesSelectionMode) {
  EXPECT_THROW(view->ObjectAt(100, 75), std::runtime_error);
  ExpectTheViewAsBefore();
}

TEST_F(ThrowingPaint, InsideObjectsInLeavesNoAttributesPushed) {
  // Named through the view, so that Visible draws its ID picture.
  const auto throwing = scene.before;
  for (const TSelectionArea area : {TSelectionArea::Visible, TSelectionArea::All}) {
    scene.before = [](TOGLView& v) { v.LoadName(9); };
    Frame(*view);
    scene.before = [this, throwing](TOGLView& v) {
      v.LoadName(9);
      throwing(v);
    };
    throw_next = true;
    EXPECT_THROW(view->ObjectsIn(90, 65, 20, 20, area), std::runtime_error);
    GLint depth = -1;
    scene.before = [&depth](TOGLView&) { glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth); };
    Frame(*view);
    EXPECT_EQ(depth, 0) << "attributes left pushed by the rectangle's frame";
    scene.before = {};
    ExpectTheViewAsBefore();
  }
}

TEST_F(ThrowingPaint, InsideTheContextsEventsUnbindsIt) {
  throw_next = false;
  view->SetOnResizeScene(TResizeSceneEvent::Bind<&ThrowingPaint::Resized>(this));
  view->SetBounds(0, 0, 210, 150);
  EXPECT_THROW(view->CaptureFrame(), std::runtime_error);
  ExpectTheViewAsBefore();
}

}  // namespace
