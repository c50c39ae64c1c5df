/*
 * Translates between colour values and their identifiers by scanning one constant table from the
 * front. Both directions share the table, whose order matters only where a value has several
 * names. System colours are matched as whole 32-bit values, such as 0x8000000F for clBtnFace.
 */
#include "platform/model/Color.h"

#include <array>
#include <utility>

#include "platform/model/Text.h"

namespace {

// One name per value; where two names share a value (clGray/clDkGray,
// clSilver/clLtGray) the first one is the one written.
constexpr std::array<std::pair<TColor, std::string_view>, 45> kColorIdents{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
}};

}  // namespace

std::optional<std::string_view> ColorToIdent(TColor color) {
  for (const auto& [value, name] : kColorIdents) {
    // The scan stops at the first match: 0x808080 meets clGray before clDkGray and gives "clGray".
    if (value == color) return name;
  }
  // A value outside the table, such as 0x123456, has no identifier.
  return std::nullopt;
}

std::optional<TColor> IdentToColor(std::string_view ident) {
  for (const auto& [value, name] : kColorIdents) {
    // Second names are accepted too: "cldkgray" gives 0x808080, which ColorToIdent turns into
    // "clGray", so a round trip keeps the value but not always the spelling.
    if (SameText(name, ident)) return value;
  }
  return std::nullopt;
}
