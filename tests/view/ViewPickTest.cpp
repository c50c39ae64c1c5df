// Picks at their edges: both picks answer for the picture on screen, the
// context's events come before the first pick's paint code, nothing outside
// the view, more hits than the first selection buffer holds, more names than
// GL's name stack, and a new context with no frame yet.
#include <GL/gl.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/view/QuadScene.h"
#include "tests/view/ViewFixture.h"

namespace {

using V = std::vector<std::uint32_t>;

class ViewPick : public ViewTest {
 protected:
  void SetUp() override { QuadScene::Aim(camera); }

  TCountingView* ShownView(int width = 200, int height = 150) {
    TCountingView* view = NewView(width, height);
    view->SetOnPaint(TNotifyEvent::Bind<&QuadScene::Paint>(&scene));
    view->SetCamera(&camera);
    ShowAndSettle(*view);
    return view;
  }

  TOGLCamera camera{nullptr};
  QuadScene scene;
};

TEST_F(ViewPick, BothAnswerForTheFrameOnScreenWhileTheCameraHasMovedSince) {
  // A square on the left half of the picture only.
  scene.draw = [] { NamedSquare(4, -2.0f, 0.0f, 0.0f, 2.0f); };
  TCountingView* view = ShownView();
  const int x = 40, y = 75;
  ASSERT_TRUE(view->WorldPointAt(x, y));
  // The camera moves far to the left; its frame is not drawn yet.
  camera.Position()->PutX(-40.0f);
  EXPECT_TRUE(view->WorldPointAt(x, y));
  EXPECT_EQ(view->ObjectAt(x, y), V{4}) << "the pick drew with the camera as it is now";
}

TEST_F(ViewPick, BeforeTheFirstFrameTheContextsEventsComeFirst) {
  std::vector<std::string> order;
  struct Log {
    std::vector<std::string>& order;
    void Created(TObject*) { order.push_back("created"); }
    void Resized(TObject*, int, int) { order.push_back("resized"); }
  } log{order};
  scene.before = [&](TOGLView&) { order.push_back("paint"); };
  TCountingView* view = NewView();
  view->SetOnPaint(TNotifyEvent::Bind<&QuadScene::Paint>(&scene));
  view->SetOnContextCreated(TNotifyEvent::Bind<&Log::Created>(&log));
  view->SetOnResizeScene(TResizeSceneEvent::Bind<&Log::Resized>(&log));
  view->SetCamera(&camera);  // makes the window and its context, and asks for a paint
  ASSERT_TRUE(view->HasContext());
  ASSERT_EQ(view->frames, 0);
  view->ObjectAt(100, 75);
  EXPECT_EQ(order, (std::vector<std::string>{"created", "resized", "paint"}));
  // The first frame tells nothing again.
  ShowAndSettle(*view);
  EXPECT_EQ(std::count(order.begin(), order.end(), "created"), 1);
}

// Points just outside the view, for a square that covers far more than the view.
struct OutsideCase {
  const char* name;
  int width, height, x, y;
};

class ViewPickOutside : public ViewPick, public testing::WithParamInterface<OutsideCase> {};

TEST_P(ViewPickOutside, FindsNothing) {
  const OutsideCase& c = GetParam();
  TCountingView* view = ShownView(c.width, c.height);
  ASSERT_EQ(view->ObjectAt(0, 0), V{9});
  ASSERT_EQ(view->ObjectAt(c.width - 1, c.height - 1), V{9});
  EXPECT_EQ(view->ObjectAt(c.x, c.y), V{}) << "names of what was never drawn";
  EXPECT_FALSE(view->WorldPointAt(c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(Edges, ViewPickOutside,
                         testing::Values(OutsideCase{"Left", 200, 150, -1, 75}, OutsideCase{"Right", 200, 150, 200, 75},
                                         OutsideCase{"Above", 200, 150, 100, -1},
                                         OutsideCase{"Below", 200, 150, 100, 150},
                                         OutsideCase{"OnePixelView", 1, 1, 1, 1},
                                         OutsideCase{"LeftmostInt", 200, 150, INT_MIN, 75},
                                         OutsideCase{"LargestInts", 200, 150, INT_MAX, INT_MAX},
                                         OutsideCase{"SmallestInts", 200, 150, INT_MIN, INT_MIN}),
                         [](const testing::TestParamInfo<OutsideCase>& c) { return std::string(c.param.name); });

TEST_F(ViewPick, MoreHitsThanTheFirstBufferHoldsStillGiveTheNearest) {
  // 2000 records of four words each, the nearest drawn last.
  constexpr int kSquares = 2000;
  scene.draw = [] {
    for (int i = 1; i <= kSquares; ++i) NamedSquare(std::uint32_t(i), 0.0f, 0.0f, -4.0f + 6.0f * i / kSquares, 1.0f);
  };
  TCountingView* view = ShownView();
  EXPECT_EQ(view->ObjectAt(100, 75), V{kSquares});
  // And the next pick with few hits reads only its own.
  scene.draw = [] { NamedSquare(5, 0.0f, 0.0f, 0.0f, 1.0f); };
  EXPECT_EQ(view->ObjectAt(100, 75), V{5});
}

TEST_F(ViewPick, NamesBeyondTheStacksDepthLeaveNoErrorForTheNextFrame) {
  GLenum error_at_paint = GL_NO_ERROR;
  scene.before = [&](TOGLView&) { error_at_paint = glGetError(); };
  scene.draw = [] {
    for (std::uint32_t n = 1; n <= 200; ++n) glPushName(n);
    NamedSquare(0, 0.0f, 0.0f, 0.0f, 1.0f);
  };
  TCountingView* view = ShownView();
  GLint depth = 0;
  scene.before = [&](TOGLView&) {
    error_at_paint = glGetError();
    glGetIntegerv(GL_MAX_NAME_STACK_DEPTH, &depth);
  };
  const V names = view->ObjectAt(100, 75);
  EXPECT_GE(depth, 64);
  EXPECT_FALSE(names.empty());
  EXPECT_LE(names.size(), std::size_t(depth));
  Frame(*view);
  EXPECT_EQ(error_at_paint, GLenum(GL_NO_ERROR)) << "the pick's stack overflow reached the next frame";
}

TEST_F(ViewPick, ANewContextHasNoLastFrame) {
  TCountingView* view = ShownView();
  ASSERT_TRUE(view->WorldPointAt(100, 75));
  view->SetSamples(4);
  view->RecreateWnd();
  ASSERT_TRUE(view->HasContext());
  EXPECT_FALSE(view->WorldPointAt(100, 75)) << "the old frame's camera against the new context's depth";
  ShowAndSettle(*view);
  EXPECT_TRUE(view->WorldPointAt(100, 75));
}

}  // namespace
