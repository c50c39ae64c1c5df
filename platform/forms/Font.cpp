/*
 * Holds the values of a stored font and turns them into a toolkit font for this system. Each
 * setter stores its value and, when StoreSetting reports a change, passes the font to OnChange,
 * which a form binds to refresh its window. Family substitution and height conversion happen only
 * in ToQFont, so the stored values stay as written.
 */
#include "platform/forms/Font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/model/Setting.h"

namespace {
const TIntIdents kCharsetIdents = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
};

// The family itself when installed; else a sans-serif, preferring faces with
// Arial's metrics, for which layouts made with the stored face fit best.
QString FamilyOnThisSystem(const QString& family) {
  if (QFontDatabase::hasFamily(family)) return family;
  for (const char* candidate : {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"}) {
    if (QFontDatabase::hasFamily(candidate)) return candidate;
  }
  // Returned without a check that it is installed; the SansSerif hint set in ToQFont then guides
  // the toolkit's own match.
  return QStringLiteral("Sans Serif");
}
}  // namespace

// None of the values has a declared default, so a stored font is complete.
DEFINE_CLASS_INFO(TFont, TPersistent,
                  TProperties{
                      published::Integer<&TFont::Charset, &TFont::SetCharset>("Charset").WithIdents(&kCharsetIdents),
                      published::Color<&TFont::Color, &TFont::SetColor>("Color"),
                      published::Integer<&TFont::Height, &TFont::SetHeight>("Height"),
                      published::String<&TFont::Name, &TFont::SetName>("Name"),
                      published::Set<&TFont::Style, &TFont::SetStyle, TFontStyle>("Style"),
                  })

void TFont::SetCharset(TFontCharset charset) {
  if (StoreSetting(charset_, charset)) Changed();
}
void TFont::SetColor(TColor color) {
  if (StoreSetting(color_, color)) Changed();
}
void TFont::SetHeight(int height) {
  if (StoreSetting(height_, height)) Changed();
}
void TFont::SetName(const std::string& name) {
  if (StoreSetting(name_, name)) Changed();
}
void TFont::SetStyle(TFontStyles style) {
  if (StoreSetting(style_, style)) Changed();
}

void TFont::CopySettings(const TPersistent* source) {
  const auto* font = dynamic_cast<const TFont*>(source);
  // The cast also gives null for a null source, so that case goes to the base class too.
  if (font == nullptr) {
    TPersistent::CopySettings(source);
    return;
  }
  // Assigned directly instead of through the setters, so OnChange fires once, with all five values
  // in place. It fires even when nothing differs.
  charset_ = font->charset_;
  color_ = font->color_;
  height_ = font->height_;
  name_ = font->name_;
  style_ = font->style_;
  Changed();
}

QFont TFont::ToQFont() const {
  QFont font;
  font.setFamily(FamilyOnThisSystem(QString::fromStdString(name_)));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(style_ & (1u << fsBold));
  font.setItalic(style_ & (1u << fsItalic));
  font.setUnderline(style_ & (1u << fsUnderline));
  font.setStrikeOut(style_ & (1u << fsStrikeOut));
  // A height of 0 matches neither branch and leaves the toolkit's default size.
  if (height_ < 0) {
    font.setPixelSize(-height_);
  } else if (height_ > 0) {
    // A cell height: scale the character height by the face's own leading.
    font.setPixelSize(height_);
    // At pixel size h the face measures a cell of c, so a cell of h needs about h * h / c. For
    // height 16 and a measured cell of 20 that is 12.8, rounded to 13. The factor 1.0 avoids
    // integer division and overflow, and the lower bound of 1 keeps tiny heights from rounding to
    // an invalid size of 0.
    const int cell = QFontMetrics(font).height();
    if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(1.0 * height_ * height_ / cell))));
  }
  return font;
}
