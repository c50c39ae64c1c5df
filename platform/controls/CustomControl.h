/// @file
/// TCustomControl: a windowed control that paints itself.
#pragma once

#include "platform/controls/WinControl.h"
#include "platform/model/Export.h"

/// A windowed control that paints itself: PaintView() draws its client area.
class OGL_EXPORT TCustomControl : public TWinControl {
  DECLARE_CLASS_INFO(TCustomControl)

 public:
  using TWinControl::TWinControl;

 protected:
  /// The paint hook: draws the whole client area. Called by the paint cycle.
  virtual void PaintView() {}

  void PaintWindow() override { PaintView(); }
};
