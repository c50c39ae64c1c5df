/// @file
/// The camera's undo and redo history: one step per user move, bounded, exact;
/// and the grouping of input into those moves.
/// Private to the library: the navigation and the widget keep one each.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "components/navigation/OGLCameraMoves.h"

namespace navigation {

/// How many moves the history keeps by default; the oldest go first.
inline constexpr std::size_t kViewHistorySteps = 100;

/// The poses before and after the user's moves, for undo and redo. Poses are
/// kept as given, so restoring one writes back exactly the values it was made of.
class TViewHistory {
 public:
  /// A history of at most `capacity` undo steps (at least 1).
  explicit TViewHistory(std::size_t capacity = kViewHistorySteps);

  /// Records a move from `before` to `after`, dropping the redo steps; a move
  /// that changed nothing is no step. Returns whether it made one.
  bool Record(const TCameraPose& before, const TCameraPose& after);
  /// The pose to restore for undo, keeping `current` for redo; nothing when
  /// there is no step to undo.
  std::optional<TCameraPose> Undo(const TCameraPose& current);
  /// The pose to restore for redo, keeping `current` for undo; nothing when
  /// there is no step to redo.
  std::optional<TCameraPose> Redo(const TCameraPose& current);
  /// Whether Undo has a step.
  bool CanUndo() const { return !undo_.empty(); }
  /// Whether Redo has a step.
  bool CanRedo() const { return !redo_.empty(); }
  /// Forgets every step (another camera, another scene).
  void Clear();

 private:
  void PushUndo(const TCameraPose& pose);

  std::size_t capacity_;
  std::deque<TCameraPose> undo_;
  std::deque<TCameraPose> redo_;
};

/// A burst of wheel notches or gesture updates ends when none follows for this long.
inline constexpr double kBurstGapMs = 500.0;

/// Turns the user's input into history steps, one per move: a single move (a
/// key, a fit, a standard view), a drag from press to release, or a burst of
/// wheel notches or gesture updates that follow each other within kBurstGapMs.
class TMoveSteps {
 public:
  /// Steps go into `history`, which must outlive this.
  explicit TMoveSteps(TViewHistory& history) : history_(history) {}

  /// A move of its own, from `before` to `after`.
  void Single(const TCameraPose& before, const TCameraPose& after);
  /// A drag began at `pose` (the button went down).
  void BeginDrag(const TCameraPose& pose);
  /// The drag ended at `pose` (released or cancelled): one step for all of it.
  void EndDrag(const TCameraPose& pose);
  /// One notch or update of a burst at `now_ms` (any steady clock), from
  /// `before` to `after`: the first of a burst makes the step, the others
  /// join it, so undo goes back to where the burst began. During a drag they
  /// are part of the drag's step.
  void Burst(const TCameraPose& before, const TCameraPose& after, double now_ms);
  /// Ends an open burst or drag without a step (undo, redo, a new camera), so
  /// that the next input begins a step of its own.
  void Interrupt();

 private:
  TViewHistory& history_;
  std::optional<TCameraPose> drag_start_;
  bool in_burst_ = false;
  double last_burst_ms_ = 0.0;
};

}  // namespace navigation
