/// @file
/// The camera's undo and redo history: one step per user move, bounded, exact.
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

}  // namespace navigation
