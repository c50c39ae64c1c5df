/// @file
/// TColor: the 32-bit signed colour value of the class library.
///
/// Red is in bits 0..7, green in 8..15, blue in 16..23. A value with the high
/// byte set (0x80xxxxxx) names a system colour by index; such values are never
/// resolved here, consumers use the low three bytes as they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/model/Export.h"

/// A colour: red in bits 0..7, green in 8..15, blue in 16..23, or a system colour.
using TColor = std::int32_t;

/// The system colour of `index`: the high byte set, the index below it.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index)); }

///@{
/// A named colour, as descriptions spell it; the value is 0x00BBGGRR.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
///@}

///@{
/// A system colour, by its index; never resolved to a colour here.
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
///@}

/// No colour at all.
inline constexpr TColor clNone = 0x1FFFFFFF;
/// The default colour of whatever the value is for.
inline constexpr TColor clDefault = 0x20000000;

/// Whether `c` names a system colour (high byte 0x80).
constexpr bool IsSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u; }

///@{
/// Colour identifiers as descriptions spell them ("clTeal"). Identifiers are
/// matched case-insensitively; a value without a name has no identifier.
OGL_EXPORT std::optional<std::string_view> ColorToIdent(TColor color);
OGL_EXPORT std::optional<TColor> IdentToColor(std::string_view ident);
///@}
