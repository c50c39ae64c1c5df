/// @file
/// Value types shared by the controls: alignment, cursors, mouse events and the
/// window-creation parameters.
#pragma once

#include <cstdint>

#include "platform/model/Event.h"
#include "platform/model/Export.h"
#include "platform/model/Published.h"

class QWidget;

/// How a control is placed inside its parent. Stored and re-published; the
/// layout of aligned controls is up to the parent.
enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
PUBLISH_ENUM(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")

///@{
/// Mouse cursor shown over a control; 0 is the parent's default.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;
///@}

/// A mouse button.
enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

///@{
/// Keys and buttons held during a mouse event, as a bit set.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1 << 0;
inline constexpr TShiftState ssAlt = 1 << 1;
inline constexpr TShiftState ssCtrl = 1 << 2;
inline constexpr TShiftState ssLeft = 1 << 3;
inline constexpr TShiftState ssRight = 1 << 4;
inline constexpr TShiftState ssMiddle = 1 << 5;
inline constexpr TShiftState ssDouble = 1 << 6;
///@}

///@{
/// A key, by Qt's key code (Qt::Key); the ones the controls name here:
using TKey = int;
inline constexpr TKey vkHome = 0x01000010;
inline constexpr TKey vkLeft = 0x01000012;
inline constexpr TKey vkUp = 0x01000013;
inline constexpr TKey vkRight = 0x01000014;
inline constexpr TKey vkDown = 0x01000015;
inline constexpr TKey vkPlus = 0x2b;
inline constexpr TKey vkMinus = 0x2d;
inline constexpr TKey vkEqual = 0x3d;
///@}

/// (sender, button, shift, x, y) with x, y in the control's client coordinates.
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
/// (sender, shift, x, y)
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
/// (sender, shift, angle, pixel, x, y): angle in eighths of a degree, positive
/// away from the user; pixel, a touchpad's scroll in pixels (0 when the device
/// gives none); x, y where the pointer is.
using TMouseWheelEvent = TEvent<TObject*, TShiftState, int, int, int, int>;
/// (sender, key, shift)
using TKeyEvent = TEvent<TObject*, TKey, TShiftState>;

/// Window style bits. Only their meaning here matters, not any other system's values.
inline constexpr std::uint32_t WS_CHILD = 1u << 0;         ///< lives inside a parent window
inline constexpr std::uint32_t WS_VISIBLE = 1u << 1;       ///< shown with its parent
inline constexpr std::uint32_t WS_CLIPCHILDREN = 1u << 2;  ///< painting leaves child windows alone (always so with Qt)
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 1u << 3;  ///< painting leaves sibling windows alone (always so with Qt)
/// Window class style: the window has its own native surface, kept for its whole life.
inline constexpr std::uint32_t CS_OWNDC = 1u << 0;

/// What a windowed control's window is created from; AdjustWindowParams may change it.
struct OGL_EXPORT TCreateParams {
  /// The window style bits (WS_...).
  std::uint32_t Style = 0;
  /// The window class style bits (CS_...).
  std::uint32_t WindowClassStyle = 0;
  QWidget* WndParent = nullptr;  ///< the parent's window; none for a top-level window
};
