#include "platform/storedform/TextFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <cstdint>
#include <vector>

#include "platform/model/Text.h"
#include "platform/storedform/Extended.h"
#include "platform/storedform/ReadError.h"
#include "platform/storedform/Utf8.h"

namespace limits = description_limits;

namespace {

// ---- Reading ----

struct TToken {
  enum class Kind { Ident, Integer, Float, String, Symbol, End };
  Kind TokenKind = Kind::End;
  std::string Text;  // identifier, number text, decoded string, or the symbol
  std::int64_t Int = 0;
  TSourcePos Pos;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

class TLexer {
 public:
  explicit TLexer(std::string_view text) : text_(text) {}

  std::vector<TToken> Run() {
    std::vector<TToken> tokens;
    while (true) {
      SkipSpace();
      TToken t;
      t.Pos = Here();
      if (pos_ >= text_.size()) {
        tokens.push_back(std::move(t));
        return tokens;
      }
      const char c = text_[pos_];
      if (IsIdentStart(c)) {
        t.TokenKind = TToken::Kind::Ident;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) Advance();
        t.Text = std::string(text_.substr(t.Pos.Offset, pos_ - t.Pos.Offset));
        if (t.Text.size() > limits::kMaxIdent) Fail(t.Pos, "Identifier too long");
      } else if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
        Number(t);
      } else if (c == '$') {
        HexNumber(t);
      } else if (c == '\'' || c == '#') {
        t.TokenKind = TToken::Kind::String;
        t.Text = StringPieces();
      } else if (c == '=' || c == ':' || c == '.' || c == ',' || c == '[' || c == ']' || c == '+' || c == '-') {
        t.TokenKind = TToken::Kind::Symbol;
        t.Text = std::string(1, c);
        Advance();
      } else {
        Fail(t.Pos, "Invalid character " + Describe(c));
      }
      tokens.push_back(std::move(t));
    }
  }

 private:
  static std::string Describe(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    return "#" + std::to_string(u);
  }

  [[noreturn]] static void Fail(const TSourcePos& pos, const std::string& problem) { throw EReadError(pos, problem); }

  TSourcePos Here() const {
    TSourcePos p = TSourcePos::InText(line_, column_);
    p.Offset = pos_;
    return p;
  }

  void Advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++pos_;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
      Advance();
  }

  void Number(TToken& t) {
    const std::size_t start = pos_;
    bool is_float = false;
    if (text_[pos_] == '-' || text_[pos_] == '+') Advance();
    while (pos_ < text_.size() && IsDigit(text_[pos_])) Advance();
    if (pos_ < text_.size() && text_[pos_] == '.') {
      is_float = true;
      Advance();
      while (pos_ < text_.size() && IsDigit(text_[pos_])) Advance();
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      is_float = true;
      Advance();
      if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) Advance();
      while (pos_ < text_.size() && IsDigit(text_[pos_])) Advance();
    }
    if (pos_ < text_.size() && (IsIdentStart(text_[pos_]) || text_[pos_] == '.')) Fail(Here(), "Invalid number");
    t.Text = std::string(text_.substr(start, pos_ - start));
    if (is_float) {
      t.TokenKind = TToken::Kind::Float;
      if (!TextToFloat(t.Text)) Fail(t.Pos, "Invalid floating-point number " + t.Text.substr(0, 40));
      return;
    }
    t.TokenKind = TToken::Kind::Integer;
    const char* first = t.Text.data() + (t.Text[0] == '+');
    const auto res = std::from_chars(first, t.Text.data() + t.Text.size(), t.Int);
    if (res.ec != std::errc() || res.ptr != t.Text.data() + t.Text.size())
      Fail(t.Pos, "Integer out of range: " + t.Text.substr(0, 40));
  }

  void HexNumber(TToken& t) {
    Advance();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsHexDigit(text_[pos_])) Advance();
    std::uint64_t value = 0;
    const auto res = std::from_chars(text_.data() + start, text_.data() + pos_, value, 16);
    if (pos_ == start || res.ec != std::errc() || value > static_cast<std::uint64_t>(INT64_MAX))
      Fail(t.Pos, "Invalid hexadecimal number");
    if (pos_ < text_.size() && IsIdentStart(text_[pos_])) Fail(Here(), "Invalid number");
    t.TokenKind = TToken::Kind::Integer;
    t.Int = static_cast<std::int64_t>(value);
    t.Text = std::string(text_.substr(start - 1, pos_ - start + 1));
  }

  // Adjacent 'quoted' and #nnn pieces, decoded to UTF-8.
  std::string StringPieces() {
    std::string out;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '\'') {
        const TSourcePos open = Here();
        Advance();
        while (true) {
          if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') Fail(open, "Unterminated string");
          if (text_[pos_] == '\'') {
            Advance();
            if (pos_ < text_.size() && text_[pos_] == '\'') {
              out += '\'';
              Advance();
              continue;
            }
            break;
          }
          out += text_[pos_];
          Advance();
        }
      } else {
        const TSourcePos hash = Here();
        Advance();
        const bool hex = pos_ < text_.size() && text_[pos_] == '$';
        if (hex) Advance();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (hex ? IsHexDigit(text_[pos_]) : IsDigit(text_[pos_]))) Advance();
        std::uint32_t cp = 0;
        const auto res = std::from_chars(text_.data() + start, text_.data() + pos_, cp, hex ? 16 : 10);
        if (pos_ == start || res.ec != std::errc() || !IsScalarValue(cp)) Fail(hash, "Invalid character code");
        AppendUtf8(out, cp);
      }
      if (out.size() > limits::kMaxString) Fail(Here(), "String too long");
    }
    return out;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

class TTextParser {
 public:
  explicit TTextParser(std::vector<TToken> tokens) : tokens_(std::move(tokens)) {}

  TStoredObject Run() {
    TStoredObject root = Object(1);
    if (Peek().TokenKind != TToken::Kind::End) Fail(Peek(), "Expected end of description");
    return root;
  }

 private:
  [[noreturn]] static void Fail(const TToken& at, const std::string& problem) { throw EReadError(at.Pos, problem); }

  const TToken& Peek(std::size_t ahead = 0) const {
    const std::size_t i = next_ + ahead;
    return tokens_[i < tokens_.size() ? i : tokens_.size() - 1];
  }
  const TToken& Take() {
    const TToken& t = Peek();
    if (next_ < tokens_.size() - 1) ++next_;
    return t;
  }
  static std::string Found(const TToken& t) {
    switch (t.TokenKind) {
      case TToken::Kind::End: return "end of file";
      case TToken::Kind::String: return "a string";
      default: return "'" + t.Text.substr(0, 40) + "'";
    }
  }
  bool IsSymbol(const TToken& t, char c) const { return t.TokenKind == TToken::Kind::Symbol && t.Text[0] == c; }
  void Expect(char c) {
    if (!IsSymbol(Peek(), c)) Fail(Peek(), std::string("Expected '") + c + "' but found " + Found(Peek()));
    Take();
  }
  std::string ExpectIdent(const char* what) {
    if (Peek().TokenKind != TToken::Kind::Ident) Fail(Peek(), std::string("Expected ") + what + " but found " + Found(Peek()));
    return Take().Text;
  }
  bool IsKeyword(const TToken& t, std::string_view word) const {
    // "object" and "end" are keywords unless a value name starts with them.
    return t.TokenKind == TToken::Kind::Ident && SameText(t.Text, word) && !IsSymbol(Peek(1), '=') &&
           !IsSymbol(Peek(1), '.');
  }

  TStoredObject Object(int depth) {
    if (depth > limits::kMaxDepth) Fail(Peek(), "Objects nested too deeply");
    if (++objects_ > limits::kMaxObjects) Fail(Peek(), "Too many objects");
    TStoredObject obj;
    obj.Pos = Peek().Pos;
    if (!IsKeyword(Peek(), "object")) Fail(Peek(), "Expected 'object' but found " + Found(Peek()));
    Take();
    std::string first = ExpectIdent("a name or class name");
    if (IsSymbol(Peek(), ':')) {
      Take();
      obj.Name = std::move(first);
      obj.ClassName = ExpectIdent("a class name");
    } else {
      obj.ClassName = std::move(first);
    }
    while (!IsKeyword(Peek(), "end")) {
      if (IsKeyword(Peek(), "object")) {
        obj.Children.push_back(Object(depth + 1));
      } else {
        obj.Entries.push_back(Entry());
      }
    }
    Take();
    return obj;
  }

  TStoredEntry Entry() {
    TStoredEntry e;
    e.Pos = Peek().Pos;
    e.Name = ExpectIdent("a value name or 'end'");
    while (IsSymbol(Peek(), '.')) {
      Take();
      e.Name += '.';
      e.Name += ExpectIdent("a value name after '.'");
    }
    if (e.Name.size() > limits::kMaxIdent) Fail(Peek(), "Value name too long");
    Expect('=');
    e.Value = Value();
    return e;
  }

  TStoredValue Value() {
    const TToken& t = Take();
    switch (t.TokenKind) {
      case TToken::Kind::Integer: return TStoredValue::Integer(t.Int);
      case TToken::Kind::Float: return TStoredValue::Float(*TextToFloat(t.Text));
      case TToken::Kind::String: {
        std::string text = t.Text;
        while (IsSymbol(Peek(), '+')) {
          Take();
          if (Peek().TokenKind != TToken::Kind::String) Fail(Peek(), "Expected a string after '+'");
          text += Take().Text;
          if (text.size() > limits::kMaxString) Fail(t, "String too long");
        }
        if (!IsValidUtf8(text)) Fail(t, "String is not valid UTF-8");
        return TStoredValue::String(std::move(text));
      }
      case TToken::Kind::Ident:
        if (SameText(t.Text, "INF")) return TStoredValue::Float(HUGE_VALL);
        if (SameText(t.Text, "NAN")) return TStoredValue::Float(std::numeric_limits<long double>::quiet_NaN());
        return TStoredValue::Ident(t.Text);
      case TToken::Kind::Symbol:
        if (t.Text[0] == '[') return SetValue();
        if (t.Text[0] == '-' && Peek().TokenKind == TToken::Kind::Ident && SameText(Peek().Text, "INF")) {
          Take();
          return TStoredValue::Float(-HUGE_VALL);
        }
        break;
      case TToken::Kind::End: break;
    }
    Fail(t, "Expected a value but found " + Found(t));
  }

  TStoredValue SetValue() {
    std::vector<std::string> members;
    if (!IsSymbol(Peek(), ']')) {
      while (true) {
        if (members.size() >= limits::kMaxSetMembers) Fail(Peek(), "Too many set members");
        members.push_back(ExpectIdent("a set member"));
        if (!IsSymbol(Peek(), ',')) break;
        Take();
      }
    }
    Expect(']');
    return TStoredValue::Set(std::move(members));
  }

  std::vector<TToken> tokens_;
  std::size_t next_ = 0;
  std::size_t objects_ = 0;
};

// ---- Writing ----

constexpr std::size_t kPieceWidth = 64;  // characters of one string piece before the text form splits it

// Encodes one string as pieces of at most about kPieceWidth characters.
std::vector<std::string> StringPieces(std::string_view text) {
  std::vector<std::string> pieces(1);
  bool quoted = false;
  const auto close = [&] {
    if (quoted) pieces.back() += '\'';
    quoted = false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (pieces.back().size() >= kPieceWidth) {
      close();
      pieces.emplace_back();
    }
    // A byte that is not valid UTF-8 cannot be written; it becomes the replacement character.
    const std::optional<char32_t> decoded = NextCodePoint(text, pos);
    if (!decoded) ++pos;
    const char32_t cp = decoded.value_or(U'\uFFFD');
    if (cp >= 0x20 && cp < 0x7F) {
      if (!quoted) pieces.back() += '\'';
      quoted = true;
      pieces.back() += static_cast<char>(cp);
      if (cp == '\'') pieces.back() += '\'';
    } else {
      close();
      pieces.back() += '#';
      pieces.back() += std::to_string(static_cast<std::uint32_t>(cp));
    }
  }
  close();
  if (pieces.back().empty()) pieces.back() = "''";
  return pieces;
}

// Writes " value", or a split string on the lines below.
void WriteValue(std::string& out, const TStoredValue& v, const std::string& indent) {
  if (v.ValueKind != TStoredValue::Kind::String) out += ' ';
  switch (v.ValueKind) {
    case TStoredValue::Kind::Integer: out += std::to_string(v.Int); break;
    case TStoredValue::Kind::Float: out += FloatToText(v.Real); break;
    case TStoredValue::Kind::Ident: out += v.Text; break;
    case TStoredValue::Kind::Set:
      out += '[';
      for (std::size_t i = 0; i < v.Members.size(); ++i) {
        if (i) out += ", ";
        out += v.Members[i];
      }
      out += ']';
      break;
    case TStoredValue::Kind::String: {
      const std::vector<std::string> pieces = StringPieces(v.Text);
      if (pieces.size() == 1) {
        out += ' ';
        out += pieces[0];
        break;
      }
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        out += '\n';
        out += indent;
        out += "  ";
        out += pieces[i];
        if (i + 1 < pieces.size()) out += " +";
      }
      break;
    }
  }
}

void WriteObject(std::string& out, const TStoredObject& obj, const std::string& indent) {
  out += indent + "object ";
  if (!obj.Name.empty()) out += obj.Name + ": ";
  out += obj.ClassName + "\n";
  const std::string inner = indent + "  ";
  for (const TStoredEntry& e : obj.Entries) {
    out += inner + e.Name + " =";
    WriteValue(out, e.Value, inner);
    out += '\n';
  }
  for (const TStoredObject& child : obj.Children) WriteObject(out, child, inner);
  out += indent + "end\n";
}

}  // namespace

TStoredObject ParseText(std::string_view text) {
  if (text.size() > limits::kMaxInput) throw EReadError(TSourcePos::InText(1, 1), "Description too large");
  return TTextParser(TLexer(text).Run()).Run();
}

std::string FormatText(const TStoredObject& root) {
  std::string out;
  WriteObject(out, root, "");
  return out;
}
