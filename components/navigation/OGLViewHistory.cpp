#include "components/navigation/OGLViewHistory.h"

#include <algorithm>
#include <cmath>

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

void TMoveSteps::Single(const TCameraPose& before, const TCameraPose& after) {
  Interrupt();
  history_.Record(before, after);
}

void TMoveSteps::BeginDrag(const TCameraPose& pose) {
  Interrupt();
  drag_start_ = pose;
}

void TMoveSteps::EndDrag(const TCameraPose& pose) {
  if (!drag_start_) return;
  history_.Record(*drag_start_, pose);
  drag_start_.reset();
}

void TMoveSteps::Burst(const TCameraPose& before, const TCameraPose& after, double now_ms) {
  if (drag_start_) return;  // during a drag, part of the drag's step
  // A clock that went back or means nothing begins a burst of its own.
  const bool joins = in_burst_ && now_ms >= last_burst_ms_ && now_ms - last_burst_ms_ <= kBurstGapMs;
  if (!joins) {
    // A notch that moved nothing (at the zoom's limit) opens no burst.
    in_burst_ = history_.Record(before, after);
  }
  last_burst_ms_ = now_ms;
  if (!std::isfinite(now_ms)) in_burst_ = false;
}

void TMoveSteps::Interrupt() {
  drag_start_.reset();
  in_burst_ = false;
}

}  // namespace navigation
