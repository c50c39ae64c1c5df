/// @file
/// TFont: the font of a form and of the controls that take their parent's font.
///
/// Height follows the stored convention: a negative value is the character
/// height in pixels (without internal leading), a positive one the cell height.
/// A family that this system does not have is replaced by a sans-serif face
/// (one with Arial's metrics where there is one), so a description made
/// elsewhere still shows text of the intended size and width.
#pragma once

#include <cstdint>
#include <string>

#include "platform/model/Color.h"
#include "platform/model/Event.h"
#include "platform/model/Export.h"
#include "platform/model/Persistent.h"
#include "platform/model/Published.h"

class QFont;

/// One style of a font; a TFontStyles value holds a set of them.
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
PUBLISH_ENUM(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TFontStyles = std::uint8_t;  ///< bit i: TFontStyle i

/// A font's character set, as descriptions store it.
using TFontCharset = int;
///@{
/// A character set that descriptions name by identifier.
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
///@}

/// A control's font: name, height, style, colour and character set; tells of every change.
class OGL_EXPORT TFont : public TPersistent {
  DECLARE_CLASS_INFO(TFont)

 public:
  TFont() = default;

  ///@{
  /// The character set.
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset);
  ///@}
  ///@{
  /// The text colour.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  ///@}
  ///@{
  /// The height in pixels: positive, of a line cell; negative, of the characters alone.
  int Height() const { return height_; }
  void SetHeight(int height);
  ///@}
  ///@{
  /// The typeface name ("Tahoma").
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  ///@}
  ///@{
  /// The styles, a set of TFontStyle bits.
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  ///@}

  /// Told after every change, with the font as sender.
  TNotifyEvent OnChange;

  void CopySettings(const TPersistent* source) override;

  /// The toolkit font these values give on this system.
  QFont ToQFont() const;

 private:
  void Changed() { OnChange(this); }

  TFontCharset charset_ = DEFAULT_CHARSET;
  TColor color_ = clWindowText;
  int height_ = -11;
  std::string name_ = "MS Sans Serif";
  TFontStyles style_ = 0;
};
