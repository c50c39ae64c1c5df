// TFramedView: the package's view with a border of its own on every frame.
//
// It overrides RenderFrame, publishes FrameColor, and registers itself
// (DEFINE_CLASS_INFO in FramedView.cpp), so a description can name the class.
#pragma once

#include "components/OGLView.h"

class TFramedView : public TOGLView {
  DECLARE_CLASS_INFO(TFramedView)

 public:
  static constexpr int kBorder = 6;  // pixels

  using TOGLView::TOGLView;

  TColor FrameColor() const { return frame_color_; }
  void SetFrameColor(TColor value);

  void RenderFrame() override;

 private:
  void PaintThenBorder(TObject* sender);
  void DrawBorder() const;

  TColor frame_color_ = clYellow;
  TNotifyEvent program_paint_;
};
