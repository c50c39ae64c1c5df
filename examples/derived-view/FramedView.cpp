#include "FramedView.h"

#include <GL/gl.h>

#include <array>

// Published: descriptions store and restore FrameColor like the view's own colours.
DEFINE_CLASS_INFO(TFramedView, TOGLView,
                  TProperties{published::Color<&TFramedView::FrameColor, &TFramedView::SetFrameColor>("FrameColor")})

void TFramedView::SetFrameColor(TColor value) {
  if (value == frame_color_) return;
  frame_color_ = value;
  InvalidateView();
}

void TFramedView::RenderFrame() {
  // The inherited frame ends with the program's OnPaint, then swaps. The
  // border goes in between: the inherited frame runs with a paint step that
  // calls the program's and then draws the border.
  program_paint_ = OnPaint();
  SetOnPaint(TNotifyEvent::Bind<&TFramedView::PaintThenBorder>(this));
  TOGLView::RenderFrame();
  SetOnPaint(program_paint_);
}

void TFramedView::PaintThenBorder(TObject* sender) {
  program_paint_(sender);
  DrawBorder();
}

void TFramedView::DrawBorder() const {
  // Scissored clears paint whole pixels, whatever the camera and the render state.
  glClearColor((frame_color_ & 0xff) / 255.0f, ((frame_color_ >> 8) & 0xff) / 255.0f,
               ((frame_color_ >> 16) & 0xff) / 255.0f, 1.0f);
  const int w = ClientWidth();
  const int h = ClientHeight();
  glEnable(GL_SCISSOR_TEST);
  for (const auto& [x, y, width, height] : {std::array{0, 0, w, kBorder}, std::array{0, h - kBorder, w, kBorder},
                                            std::array{0, 0, kBorder, h}, std::array{w - kBorder, 0, kBorder, h}}) {
    glScissor(x, y, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}
