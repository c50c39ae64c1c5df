// The controls' side of the window link's input (internal to the controls
// library): each call runs the matching protected hook of the control, which
// is where a subclass changes the response. A windowed control's input
// (WinControl.cpp) adds the paint cycle.
#pragma once

#include "platform/controls/WindowInput.h"

class TControl;

class TControlInput : public TWindowInput {
 public:
  explicit TControlInput(TControl& control) : control_(control) {}

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Click() override;
  void DblClick() override;
  void MouseWheel(TShiftState shift, int angle, int pixel, int x, int y) override;
  void KeyDown(TKey key, TShiftState shift) override;
  void KeyUp(TKey key, TShiftState shift) override;
  void Focus(bool focused) override;
  void GeometryChanged() override;
  // A control without a window of its own leaves its painting to its widget.
  void Paint() override {}

 private:
  TControl& control_;
};
