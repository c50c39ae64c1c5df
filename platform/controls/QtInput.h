// Qt's input state as the controls' types (internal to the package): the one
// mapping that the window link and the widget's input relay both use.
#pragma once

#include <Qt>
#include <optional>

#include "platform/controls/ControlTypes.h"

// The keys take Qt's codes as they are.
static_assert(vkHome == Qt::Key_Home && vkLeft == Qt::Key_Left && vkUp == Qt::Key_Up && vkRight == Qt::Key_Right &&
              vkDown == Qt::Key_Down && vkPlus == Qt::Key_Plus && vkMinus == Qt::Key_Minus && vkEqual == Qt::Key_Equal);

inline TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// The button a press or release is of; none for the buttons controls do not tell.
inline std::optional<TMouseButton> ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return std::nullopt;
  }
}
