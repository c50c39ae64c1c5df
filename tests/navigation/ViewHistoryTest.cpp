// The undo history: steps as moves made them, restored bit for bit, redo
// dropped by a new move, the oldest steps dropped beyond the bound.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "components/navigation/OGLViewHistory.h"

namespace {

using namespace navigation;

// Poses whose values single precision holds but no formula would give back:
// the nearest floats to odd decimals, one ulp apart from their neighbours.
TCameraPose PoseNumber(int i) {
  TCameraPose pose;
  // Stepping one float up keeps even pose 0 off zero: its a is the smallest positive float.
  const float a = std::nextafter(0.1f * float(i), 1e9f);
  pose.eye.position = {a, -a * 3.3f, 7.7f + a};
  pose.eye.rotation = {std::nextafter(89.99f, 0.0f), -179.9f + float(i), 1e-7f * float(i)};
  pose.target = {1.0f / 3.0f, a * 0.7f, -2.2f};
  // Neighbouring numbers always differ in projection, so a move from pose i to i + 1 is a real
  // change whatever rounding does to the other fields.
  pose.projection = i % 2 ? TProjection::Orthographic : TProjection::Perspective;
  return pose;
}

TEST(ViewHistory, UndoesAndRedoesEachMoveExactly) {
  TViewHistory history;
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  // An empty history gives back an empty optional, not a default pose.
  EXPECT_FALSE(history.Undo(PoseNumber(0)));
  EXPECT_FALSE(history.Redo(PoseNumber(0)));
  // Moves 0 → 1 → 2 → 3.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(history.Record(PoseNumber(i), PoseNumber(i + 1)));
  TCameraPose current = PoseNumber(3);
  for (int i = 2; i >= 0; --i) {
    ASSERT_TRUE(history.CanUndo());
    const std::optional<TCameraPose> back = history.Undo(current);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, PoseNumber(i));
    EXPECT_TRUE(history.CanRedo());
    // Each restored pose becomes the current one for the next call, so the walk goes 3, 2, 1, 0
    // and the redo loop then retraces it up to 3.
    current = *back;
  }
  EXPECT_FALSE(history.CanUndo());
  for (int i = 1; i <= 3; ++i) {
    const std::optional<TCameraPose> forth = history.Redo(current);
    ASSERT_TRUE(forth);
    EXPECT_EQ(*forth, PoseNumber(i));
    current = *forth;
  }
  EXPECT_FALSE(history.CanRedo());
  EXPECT_TRUE(history.CanUndo());
}

TEST(ViewHistory, ANewMoveAfterAnUndoDropsTheRedoSteps) {
  TViewHistory history;
  history.Record(PoseNumber(0), PoseNumber(1));
  history.Record(PoseNumber(1), PoseNumber(2));
  ASSERT_EQ(history.Undo(PoseNumber(2)), PoseNumber(1));
  ASSERT_TRUE(history.CanRedo());
  EXPECT_TRUE(history.Record(PoseNumber(1), PoseNumber(5)));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_FALSE(history.Redo(PoseNumber(5)));
  // The history now reads 0 → 1 → 5: the undone step 1 → 2 is gone, while the step before it is
  // still there to undo.
  EXPECT_EQ(history.Undo(PoseNumber(5)), PoseNumber(1));
  EXPECT_EQ(history.Undo(PoseNumber(1)), PoseNumber(0));
  EXPECT_FALSE(history.CanUndo());
}

TEST(ViewHistory, AMoveThatChangedNothingIsNoStep) {
  TViewHistory history;
  history.Record(PoseNumber(0), PoseNumber(1));
  // Leaves one redo step waiting, which the unchanged move below must not drop.
  ASSERT_TRUE(history.Undo(PoseNumber(1)));
  EXPECT_FALSE(history.Record(PoseNumber(0), PoseNumber(0)));
  EXPECT_TRUE(history.CanRedo()) << "a click without a move keeps the redo steps";
  // Only the projection changed: that is a step.
  TCameraPose flat = PoseNumber(0);
  // Pose 0 is in perspective, so this differs from it in the projection alone.
  flat.projection = TProjection::Orthographic;
  EXPECT_TRUE(history.Record(PoseNumber(0), flat));
}

TEST(ViewHistory, KeepsTheLatestStepsUpToItsBound) {
  for (const std::size_t capacity : {std::size_t{1}, std::size_t{3}, kViewHistorySteps}) {
    TViewHistory history(capacity);
    // Fifty moves too many for each bound, so undoing stops at pose 50 every time: 51 - 1, 53 - 3
    // and, with a bound of 100, 150 - 100.
    const int moves = int(capacity) + 50;
    for (int i = 0; i < moves; ++i) history.Record(PoseNumber(i), PoseNumber(i + 1));
    TCameraPose current = PoseNumber(moves);
    std::size_t undone = 0;
    // The loop ends at the first empty optional, so undone counts exactly the steps still held.
    while (const std::optional<TCameraPose> back = history.Undo(current)) {
      current = *back;
      ++undone;
    }
    EXPECT_EQ(undone, capacity);
    EXPECT_EQ(current, PoseNumber(moves - int(capacity)));
    // Redo all the way and undo again: the bound holds through redo too.
    while (const std::optional<TCameraPose> forth = history.Redo(current)) current = *forth;
    EXPECT_EQ(current, PoseNumber(moves));
    undone = 0;
    while (const std::optional<TCameraPose> back = history.Undo(current)) {
      current = *back;
      ++undone;
    }
    EXPECT_EQ(undone, capacity);
  }
  // The loop above would pass with other bounds too; this pins the constant itself.
  EXPECT_EQ(kViewHistorySteps, 100u);
}

TEST(ViewHistory, ClearForgetsEverything) {
  TViewHistory history;
  history.Record(PoseNumber(0), PoseNumber(1));
  history.Record(PoseNumber(1), PoseNumber(2));
  // One step back puts a step on either side, so Clear has both an undo and a redo to forget.
  history.Undo(PoseNumber(2));
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
}

// ---- Moves into steps -------------------------------------------------------

// Counts the steps by undoing them all.
int Steps(TViewHistory history) {
  int steps = 0;
  TCameraPose current;
  while (const std::optional<TCameraPose> back = history.Undo(current)) {
    current = *back;
    ++steps;
  }
  return steps;
}

struct Input {
  enum Kind { Single, Press, Release, Notch, Undo } kind;
  double ms = 0;  // for notches
};

struct StepsCase {
  const char* name;
  std::vector<Input> inputs;
  int steps;          // what the history holds after them
  int first_restore;  // the pose the last undo step goes back to
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class MoveSteps : public testing::TestWithParam<StepsCase> {};

TEST_P(MoveSteps, OneStepPerMove) {
  const StepsCase& c = GetParam();
  TViewHistory history;
  TMoveSteps steps(history);
  // Each move takes the camera from where it stands to a new pose.
  TCameraPose current = PoseNumber(0);
  // Counts the moves only. A press or an undo takes no number, so the expected poses are found by
  // counting the other inputs.
  int next = 0;
  for (const Input& input : c.inputs) {
    // Copied before the calls below, because they assign current inside an argument and the order
    // in which arguments are evaluated is unspecified.
    const TCameraPose before = current;
    switch (input.kind) {
      case Input::Single: steps.Single(before, current = PoseNumber(++next)); break;
      case Input::Press: steps.BeginDrag(current); break;
      case Input::Release: steps.EndDrag(current = PoseNumber(++next)); break;
      case Input::Notch: steps.Burst(before, current = PoseNumber(++next), input.ms); break;
      case Input::Undo:
        // Closes the running burst first. In ANotchAfterAnUndo the notch at 20 ms comes only 10 ms
        // after the last one, yet must record its own step from pose 0.
        steps.Interrupt();
        current = history.Undo(current).value_or(current);
        break;
    }
  }
  EXPECT_EQ(Steps(history), c.steps);
  const std::optional<TCameraPose> back = history.Undo(current);
  if (c.steps > 0) {
    EXPECT_EQ(back, PoseNumber(c.first_restore));
  }
}

using I = Input;
// A gap of 440 ms (60 to 500) still belongs to the burst, while one of 501 ms (30 to 531) starts
// another, whose step goes back to pose 2. A key or a drag in between also ends a burst, however
// short the gap, and so does a time earlier than the last. Notches inside a drag add no steps:
// poses 0 to 3 make one step, back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSteps,
    testing::Values(StepsCase{"SingleMoves", {{I::Single}, {I::Single}, {I::Single}}, 3, 2},
                    StepsCase{"ADrag", {{I::Press}, {I::Release}}, 1, 0},
                    StepsCase{"AReleaseWithoutAPress", {{I::Press}, {I::Release}, {I::Release}}, 1, 0},
                    StepsCase{
                        "ABurstOfNotches", {{I::Notch, 0}, {I::Notch, 30}, {I::Notch, 60}, {I::Notch, 500}}, 1, 0},
                    StepsCase{"TwoBurstsAPauseApart",
                              {{I::Notch, 0}, {I::Notch, 30}, {I::Notch, 531}, {I::Notch, 560}},
                              2,
                              2},
                    StepsCase{"AKeyBetweenNotches", {{I::Notch, 0}, {I::Single}, {I::Notch, 20}}, 3, 2},
                    StepsCase{"NotchesDuringADrag", {{I::Press}, {I::Notch, 0}, {I::Notch, 10}, {I::Release}}, 1, 0},
                    StepsCase{"ADragAfterNotches", {{I::Notch, 0}, {I::Press}, {I::Release}, {I::Notch, 40}}, 3, 2},
                    StepsCase{"AClockGoingBack", {{I::Notch, 100}, {I::Notch, 50}}, 2, 1},
                    StepsCase{"ANotchAfterAnUndo", {{I::Notch, 0}, {I::Notch, 10}, {I::Undo}, {I::Notch, 20}}, 1, 0}),
    [](const testing::TestParamInfo<StepsCase>& param) { return std::string(param.param.name); });

TEST(MoveStepsLimit, ANotchThatMovedNothingOpensNoBurst) {
  TViewHistory history;
  TMoveSteps steps(history);
  steps.Burst(PoseNumber(0), PoseNumber(0), 0);  // at the zoom's limit
  // Only 10 ms after the notch before, so close enough to join a burst. Had that one opened a
  // burst without recording a step, this move could be taken for its continuation and leave
  // nothing to undo.
  steps.Burst(PoseNumber(0), PoseNumber(1), 10);
  EXPECT_EQ(history.Undo(PoseNumber(1)), PoseNumber(0));
}

}  // namespace
