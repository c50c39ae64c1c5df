/// @file
/// TCustomControl: a windowed control that paints itself.
#pragma once

#include <memory>

#include "platform/controls/WinControl.h"
#include "platform/model/Export.h"

class TCustomControlPrivate;

/// A windowed control that paints itself: PaintView() draws its client area.
class OGL_EXPORT TCustomControl : public TWinControl {
  DECLARE_CLASS_INFO(TCustomControl)

 public:
  /// Makes a self-painting control owned by `owner`; its window is made when first needed.
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

 protected:
  /// The paint hook: draws the whole client area. Called by the paint cycle.
  virtual void PaintView() {}

  void PaintWindow() override { PaintView(); }

 private:
  /// Room for what a self-painting control gains, without a change of layout.
  std::unique_ptr<TCustomControlPrivate> d_;
};
