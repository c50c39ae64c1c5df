#include "components/navigation/OGLViewHistory.h"

#include <algorithm>

namespace navigation {

TViewHistory::TViewHistory(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void TViewHistory::PushUndo(const TCameraPose& pose) {
  undo_.push_back(pose);
  if (undo_.size() > capacity_) undo_.pop_front();
}

bool TViewHistory::Record(const TCameraPose& before, const TCameraPose& after) {
  if (before == after) return false;
  PushUndo(before);
  redo_.clear();
  return true;
}

std::optional<TCameraPose> TViewHistory::Undo(const TCameraPose& current) {
  if (undo_.empty()) return std::nullopt;
  const TCameraPose restored = undo_.back();
  undo_.pop_back();
  // Redo never holds more than the undo steps it came from, so it needs no bound.
  redo_.push_back(current);
  return restored;
}

std::optional<TCameraPose> TViewHistory::Redo(const TCameraPose& current) {
  if (redo_.empty()) return std::nullopt;
  const TCameraPose restored = redo_.back();
  redo_.pop_back();
  PushUndo(current);
  return restored;
}

void TViewHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace navigation
