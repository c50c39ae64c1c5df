/*
 * Builds stored values tagged with their kind, renders input places for messages, and checks
 * names, with the dotted check applying the identifier check to each part.
 */
#include "platform/storedform/Description.h"

#include <utility>

#include "platform/model/Text.h"

std::string TSourcePos::ToString() const {
  if (IsText) return std::to_string(Line) + ":" + std::to_string(Column);
  return "offset " + std::to_string(Offset);
}

TStoredValue TStoredValue::Integer(std::int64_t v) {
  TStoredValue r;
  r.ValueKind = Kind::Integer;
  r.Int = v;
  return r;
}

TStoredValue TStoredValue::Float(long double v) {
  TStoredValue r;
  r.ValueKind = Kind::Float;
  r.Real = v;
  return r;
}

TStoredValue TStoredValue::String(std::string v) {
  TStoredValue r;
  r.ValueKind = Kind::String;
  r.Text = std::move(v);
  return r;
}

// Shares Text with String, so only ValueKind tells the identifier True from a string with the same
// letters.
TStoredValue TStoredValue::Ident(std::string v) {
  TStoredValue r;
  r.ValueKind = Kind::Ident;
  r.Text = std::move(v);
  return r;
}

TStoredValue TStoredValue::Set(std::vector<std::string> members) {
  TStoredValue r;
  r.ValueKind = Kind::Set;
  r.Members = std::move(members);
  return r;
}

bool IsFloatWord(std::string_view text) { return SameText(text, "INF") || SameText(text, "NAN"); }

bool IsIdent(std::string_view text) {
  // The empty test must come first, since text[0] needs a character.
  if (text.empty() || text.size() > description_limits::kMaxIdent || !IsIdentStart(text[0])) return false;
  for (char c : text) {
    if (!IsIdentChar(c)) return false;
  }
  return true;
}

bool IsDottedName(std::string_view text) {
  // The limit covers the whole path, points included.
  if (text.size() > description_limits::kMaxIdent) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (!IsIdent(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
      return false;
    if (dot == std::string_view::npos) return true;
    // For "Fog." this gives 4, the text's size, where substr still yields an empty part, which
    // IsIdent refuses.
    start = dot + 1;
  }
}
