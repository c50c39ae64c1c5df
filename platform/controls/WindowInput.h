// What a window link passes on to its control (internal to the controls
// library): the one interface between the link and the control classes.
//
// The link turns Qt's events into these calls and includes no control
// header; the controls answer them through their protected hooks
// (ControlInput.h). New kinds of input are added here and in the link's
// event filter.
#pragma once

#include "platform/controls/ControlTypes.h"

class TWindowInput {
 public:
  virtual ~TWindowInput() = default;

  // Pointer, in the control's client coordinates. A double click comes as a
  // press with ssDouble in `shift`.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual void MouseMove(TShiftState shift, int x, int y) = 0;
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y) = 0;
  // The left button was pressed and released inside the control.
  virtual void Click() = 0;
  // A double click with the left button (after its press).
  virtual void DblClick() = 0;
  // The wheel turned by `angle` eighths of a degree (positive away from the
  // user), or a touchpad scrolled by `pixel` pixels (0 when it gives none),
  // with the pointer at (x, y).
  virtual void MouseWheel(TShiftState shift, int angle, int pixel, int x, int y) = 0;
  // A key went down (also when it repeats) or up while the widget has the keyboard.
  virtual void KeyDown(TKey key, TShiftState shift) = 0;
  virtual void KeyUp(TKey key, TShiftState shift) = 0;
  // The widget took (true) or lost (false) the keyboard focus.
  virtual void Focus(bool focused) = 0;
  // Qt moved or resized the widget.
  virtual void GeometryChanged() = 0;
  // A paint of the window is due: Qt paints it, or a requested paint is served.
  virtual void Paint() = 0;
};
