/// @file
/// TScrollBar: a windowed scroll bar whose position is an integer within
/// [Min, Max].
///
/// OnChange fires after every change of Position, whether the user moved the
/// bar (arrows, a click beside the thumb, each step of dragging the thumb, the
/// keys of a focused bar) or code wrote it, and never when the position stays
/// the same. A vertical bar has its minimum at the top.
#pragma once

#include <cstdint>

#include "platform/controls/WinControl.h"
#include "platform/model/Event.h"
#include "platform/model/Export.h"
#include "platform/model/Published.h"

class QScrollBar;

/// Which way a scroll bar lies.
enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };
PUBLISH_ENUM(TScrollBarKind, "sbHorizontal", "sbVertical")

/// A scroll bar: a position within a range, moved by the user or by the program.
class OGL_EXPORT TScrollBar : public TWinControl {
  DECLARE_CLASS_INFO(TScrollBar)

 public:
  /// Makes a horizontal scroll bar from 0 to 100 at 0, owned by `owner`.
  explicit TScrollBar(TComponent* owner);
  ~TScrollBar() override;

  ///@{
  /// Horizontal or vertical.
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind kind);
  ///@}
  ///@{
  /// The range, as SetParams() sets it.
  int Min() const { return min_; }
  void SetMin(int min) { SetParams(position_, min, max_); }
  int Max() const { return max_; }
  void SetMax(int max) { SetParams(position_, min_, max); }
  ///@}
  ///@{
  /// The position, clamped into the range, as SetParams() sets it.
  int Position() const { return position_; }
  void SetPosition(int position) { SetParams(position, min_, max_); }
  ///@}
  ///@{
  /// How far an arrow (small) and a click beside the thumb (large) move the position.
  int SmallChange() const { return small_change_; }
  void SetSmallChange(int change);
  int LargeChange() const { return large_change_; }
  void SetLargeChange(int change);
  ///@}

  /// Sets the range and the position together, the position clamped into the
  /// range. A range whose maximum is below its minimum is refused
  /// (EInvalidOperation). OnChange fires when the position changed.
  void SetParams(int position, int min, int max);

  ///@{
  /// Told, with the scroll bar as sender, when the position changed.
  const TNotifyEvent& OnChange() const { return on_change_; }
  void SetOnChange(const TNotifyEvent& e) { on_change_ = e; }
  ///@}

 protected:
  std::unique_ptr<QWidget> CreateWindowWidget(const TCreateParams& params) override;
  void WMDestroy() override;
  /// Calls OnChange; a derived bar may do more.
  virtual void Change() { on_change_(this); }

 private:
  QScrollBar* Bar() const;
  void UpdateBar();
  ///@{
  /// Range, position and steps into `bar`, whether it is made or already shown.
  void ApplyValues(QScrollBar& bar) const;
  void BarMoved(int value);
  ///@}

  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int small_change_ = 1;
  int large_change_ = 1;
  TNotifyEvent on_change_;
};
