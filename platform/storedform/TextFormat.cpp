/*
 * Turns the text encoding of a description into sink calls, and sink calls back into text. For
 * reading, ParseText runs a TTextParser, which pulls tokens from its TLexer, holds at most two,
 * and descends through Object, Entry and Value. Elements go to the sink as they are read, so it
 * may hold part of a tree when EReadError is thrown. For writing, TTextWriter appends to the
 * caller's string and tracks the nesting in depth_. StringTextSize repeats the layout of
 * WriteValue in a formula, so the two must change together.
 */
#include "platform/storedform/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/model/Text.h"
#include "platform/storedform/DescriptionSink.h"
#include "platform/storedform/Extended.h"
#include "platform/storedform/ReadError.h"
#include "platform/storedform/Utf8.h"

namespace limits = description_limits;

namespace {

// ---- Reading ----

struct TToken {
  enum class Kind { Ident, Integer, Float, String, Symbol, End };
  Kind TokenKind = Kind::End;
  std::string_view Text;  // identifier, number or symbol, in the input
  std::string Decoded;    // a string's characters, in UTF-8
  // Int and Real are not reset between tokens: Int holds for an Integer token and Real for a Float
  // one, so check TokenKind first.
  std::int64_t Int = 0;
  long double Real = 0;
  TSourcePos Pos;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Reads one token at a time, when the parser asks for it, so that an error
// ends the read where it is and memory does not grow with the input.
class TLexer {
 public:
  explicit TLexer(std::string_view text) : text_(text) {
    // Editors may start a UTF-8 file with a byte-order mark.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  // At the end of the input pos_ no longer moves, so repeated calls keep giving End. Peek relies
  // on this when it looks one token past the end.
  void Next(TToken& t) {
    SkipSpace();
    t.Pos = Here();
    t.Decoded.clear();
    if (pos_ >= text_.size()) {
      t.TokenKind = TToken::Kind::End;
      t.Text = {};
      return;
    }
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      t.TokenKind = TToken::Kind::Ident;
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
      column_ += static_cast<int>(pos_ - start);
      t.Text = text_.substr(start, pos_ - start);
      if (t.Text.size() > limits::kMaxIdent) Fail(TReadErrorCode::TooLong, t.Pos, "Identifier too long");
    } else if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
      // A sign belongs to the number when a digit follows directly: -5 is one Integer token. In
      // -INF the '-' comes out as a Symbol, which Value joins with the word after it.
      Number(t);
    } else if (c == '$') {
      HexNumber(t);
    } else if (c == '\'' || c == '#') {
      t.TokenKind = TToken::Kind::String;
      t.Text = {};
      DecodeStringPieces(t.Decoded);
    } else if (c == '=' || c == ':' || c == '.' || c == ',' || c == '[' || c == ']' || c == '+' || c == '-') {
      t.TokenKind = TToken::Kind::Symbol;
      t.Text = text_.substr(pos_, 1);
      Advance();
    } else {
      Fail(TReadErrorCode::InvalidCharacter, t.Pos, "Invalid character " + Describe(c));
    }
  }

 private:
  static std::string Describe(char c) {
    // Through unsigned char a byte such as 0xC3 is reported as #195; a signed char would give a
    // negative number.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    return "#" + std::to_string(u);
  }

  [[noreturn]] static void Fail(TReadErrorCode code, const TSourcePos& pos, const std::string& problem) {
    throw EReadError(code, pos, problem);
  }

  TSourcePos Here() const {
    // Columns count bytes, not characters: a two-byte UTF-8 letter moves the column by two. Offset
    // is the byte position in the whole input, a skipped byte-order mark included.
    TSourcePos p = TSourcePos::InText(line_, column_);
    p.Offset = pos_;
    return p;
  }

  // A line ends with LF, CR LF or a CR alone.
  void Advance() {
    // For CR LF the CR changes neither line nor column and the LF after it ends the line, so the
    // pair counts once.
    const char c = text_[pos_++];
    if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) {
      ++line_;
      column_ = 1;
    } else if (c != '\r') {
      ++column_;
    }
  }

  // Past a character that does not end a line.
  void Step() {
    ++pos_;
    ++column_;
  }

  void SkipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t') {
        Step();
      } else if (c == '\n' || c == '\r') {
        Advance();
      } else {
        return;
      }
    }
  }

  void Digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    column_ += static_cast<int>(pos_ - start);
  }

  // The caller has seen a digit, or a sign with a digit after it. A '.' or an exponent makes the
  // number a Float even where no digits follow, as in "2."; whether such text is a number is left
  // to TextToFloat.
  void Number(TToken& t) {
    const std::size_t start = pos_;
    bool is_float = false;
    if (text_[pos_] == '-' || text_[pos_] == '+') Step();
    Digits();
    if (pos_ < text_.size() && text_[pos_] == '.') {
      is_float = true;
      Step();
      Digits();
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      is_float = true;
      Step();
      if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) Step();
      Digits();
    }
    // Refuses 12ab at the 'a' and 1.2.3 at the second point, where the rest would otherwise be
    // read as a token of its own.
    if (pos_ < text_.size() && (IsIdentStart(text_[pos_]) || text_[pos_] == '.'))
      Fail(TReadErrorCode::InvalidNumber, Here(), "Invalid number");
    t.Text = text_.substr(start, pos_ - start);
    if (is_float) {
      t.TokenKind = TToken::Kind::Float;
      const std::optional<long double> value = TextToFloat(t.Text);
      if (!value)
        Fail(TReadErrorCode::InvalidNumber, t.Pos,
             "Invalid floating-point number " + std::string(t.Text.substr(0, 40)));
      t.Real = *value;
      return;
    }
    t.TokenKind = TToken::Kind::Integer;
    // from_chars takes a leading '-' but not a '+', so +5 is converted from the 5 on.
    const char* first = t.Text.data() + (t.Text[0] == '+');
    const auto res = std::from_chars(first, t.Text.data() + t.Text.size(), t.Int);
    // 9223372036854775808, one past the largest signed 64-bit value, fails here through res.ec.
    if (res.ec != std::errc() || res.ptr != t.Text.data() + t.Text.size())
      Fail(TReadErrorCode::OutOfRange, t.Pos, "Integer out of range: " + std::string(t.Text.substr(0, 40)));
  }

  void HexNumber(TToken& t) {
    Advance();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsHexDigit(text_[pos_])) Advance();
    std::uint64_t value = 0;
    const auto res = std::from_chars(text_.data() + start, text_.data() + pos_, value, 16);
    // The value is read as unsigned but must fit a signed 64-bit integer: $FF gives 255, while
    // $FFFFFFFFFFFFFFFF is refused rather than turned into -1.
    if (pos_ == start || res.ec != std::errc() || value > static_cast<std::uint64_t>(INT64_MAX))
      Fail(TReadErrorCode::InvalidNumber, t.Pos, "Invalid hexadecimal number");
    if (pos_ < text_.size() && IsIdentStart(text_[pos_])) Fail(TReadErrorCode::InvalidNumber, Here(), "Invalid number");
    t.TokenKind = TToken::Kind::Integer;
    t.Int = static_cast<std::int64_t>(value);
    // start lies past the '$', so going one back puts the sign into Text, which Found quotes in
    // messages.
    t.Text = text_.substr(start - 1, pos_ - start + 1);
  }

  // Adjacent 'quoted' and #nnn pieces, decoded to UTF-8 as one string.
  void DecodeStringPieces(std::string& out) {
    // 'B'#225's' arrives as one token: the quoted B, code point 225 as the bytes C3 A1, then the
    // quoted s. The pieces must touch; after a space it takes a '+' to join another string.
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '\'') {
        const TSourcePos open = Here();
        Advance();
        while (true) {
          // Both errors point at the opening quote. Input that ends inside the string counts as
          // cut short, a line break there as a syntax error.
          if (pos_ >= text_.size()) Fail(TReadErrorCode::Truncated, open, "Unterminated string");
          if (text_[pos_] == '\n' || text_[pos_] == '\r') Fail(TReadErrorCode::Syntax, open, "Unterminated string");
          if (text_[pos_] == '\'') {
            // A second quote right after this one stands for one quote character: 'it''s' gives
            // the run "it", then a quote, then the run "s". Without a second quote, this one
            // closes the piece.
            Advance();
            if (pos_ < text_.size() && text_[pos_] == '\'') {
              out += '\'';
              Advance();
              continue;
            }
            break;
          }
          // A run of plain characters at once.
          const std::size_t start = pos_;
          while (pos_ < text_.size() && text_[pos_] != '\'' && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
          column_ += static_cast<int>(pos_ - start);
          out.append(text_.substr(start, pos_ - start));
          if (out.size() > limits::kMaxString) Fail(TReadErrorCode::TooLong, Here(), "String too long");
        }
      } else {
        const TSourcePos hash = Here();
        Advance();
        // #$E1 and #225 give the same character.
        const bool hex = pos_ < text_.size() && text_[pos_] == '$';
        if (hex) Advance();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (hex ? IsHexDigit(text_[pos_]) : IsDigit(text_[pos_]))) Advance();
        std::uint32_t cp = 0;
        const auto res = std::from_chars(text_.data() + start, text_.data() + pos_, cp, hex ? 16 : 10);
        // No digits, a number beyond 32 bits or a value that is no Unicode scalar value, such as
        // the surrogate #$D800, is refused before AppendUtf8 encodes it.
        if (pos_ == start || res.ec != std::errc() || !IsScalarValue(cp))
          Fail(TReadErrorCode::InvalidCharacter, hash, "Invalid character code");
        AppendUtf8(out, cp);
      }
      if (out.size() > limits::kMaxString) Fail(TReadErrorCode::TooLong, Here(), "String too long");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

class TTextParser {
 public:
  TTextParser(std::string_view text, TDescriptionSink& sink) : lexer_(text), sink_(sink) {}

  // A description is one root object with nothing but white space after it; a second root is
  // reported as trailing data.
  void Run() {
    Object(1);
    if (Peek().TokenKind != TToken::Kind::End)
      Fail(TReadErrorCode::TrailingData, Peek(), "Expected end of description");
  }

 private:
  [[noreturn]] static void Fail(TReadErrorCode code, const TToken& at, const std::string& problem) {
    throw EReadError(code, at.Pos, problem);
  }
  // A token the grammar does not allow there; at the end of the input, the description was cut short.
  [[noreturn]] static void Unexpected(const TToken& at, const std::string& problem) {
    Fail(at.TokenKind == TToken::Kind::End ? TReadErrorCode::Truncated : TReadErrorCode::Syntax, at, problem);
  }

  // Two tokens of lookahead at most: the keywords need to see the one after.
  TToken& Peek(std::size_t ahead = 0) {
    // head_ is the slot of the next token not yet taken. ahead may be 0 or 1; with a larger value
    // the ring would overwrite a token still waiting.
    while (ahead_ <= ahead) {
      lexer_.Next(ring_[(head_ + ahead_) % 2]);
      ++ahead_;
    }
    return ring_[(head_ + ahead) % 2];
  }
  // The token stays valid until the second Peek after it.
  TToken& Take() {
    // End is not removed from the ring, so later calls see it again and the parser cannot run past
    // the input.
    TToken& t = Peek();
    if (t.TokenKind != TToken::Kind::End) {
      // The slot of the taken token becomes the second one ahead: Peek(0) leaves it alone, while
      // Peek(1) reads the next token over it.
      head_ = (head_ + 1) % 2;
      --ahead_;
    }
    return t;
  }
  static std::string Found(const TToken& t) {
    switch (t.TokenKind) {
      case TToken::Kind::End: return "end of file";
      case TToken::Kind::String: return "a string";
      default: return "'" + std::string(t.Text.substr(0, 40)) + "'";
    }
  }
  static bool IsSymbol(const TToken& t, char c) { return t.TokenKind == TToken::Kind::Symbol && t.Text[0] == c; }
  void Expect(char c) {
    if (!IsSymbol(Peek(), c)) Unexpected(Peek(), std::string("Expected '") + c + "' but found " + Found(Peek()));
    Take();
  }
  // The view returned points into the input, not into the token, so it stays usable after the ring
  // slot is filled again.
  std::string_view ExpectIdent(const char* what) {
    if (Peek().TokenKind != TToken::Kind::Ident)
      Unexpected(Peek(), std::string("Expected ") + what + " but found " + Found(Peek()));
    return Take().Text;
  }
  bool IsKeyword(std::string_view word) {
    // "object" and "end" are keywords unless a value name starts with them.
    const TToken& t = Peek();
    // The second token is looked at once the word matches: "end = 5" is a value named end, and
    // "end.x = 5" one named end.x.
    return t.TokenKind == TToken::Kind::Ident && t.Text.size() == word.size() && SameText(t.Text, word) &&
           !IsSymbol(Peek(1), '=') && !IsSymbol(Peek(1), '.');
  }

  // Reads the header, then values up to the next 'object' or 'end', then the child objects, for
  // which it calls itself with depth + 1. The root has depth 1. The call stack grows with the
  // nesting, and budget_ is given the depth before the body is read.
  void Object(int depth) {
    const TSourcePos pos = Peek().Pos;
    if (!IsKeyword("object")) Unexpected(Peek(), "Expected 'object' but found " + Found(Peek()));
    Take();
    const TSourcePos first_pos = Peek().Pos;
    std::string_view name;
    std::string_view class_name = ExpectIdent("a name or class name");
    // The first identifier is the class unless a ':' follows: "object TForm1" leaves name empty,
    // while "object Form1: TForm1" moves Form1 to name.
    if (IsSymbol(Peek(), ':')) {
      Take();
      name = class_name;
      class_name = ExpectIdent("a class name");
      // A reference to it would read back as a float.
      if (IsFloatWord(name))
        throw EReadError(TReadErrorCode::InvalidName, first_pos, "Invalid component name '" + std::string(name) + "'");
    }
    // budget_ sees the object before the sink does, so an object it refuses by throwing is not
    // passed on.
    budget_.Object(pos, depth, class_name, name);
    sink_.BeginObject(class_name, name, pos);
    while (!IsKeyword("end") && !IsKeyword("object")) Entry(depth);
    while (!IsKeyword("end")) {
      if (!IsKeyword("object")) {
        // The binary form, and every reader of it, keeps an object's values before its objects.
        if (Peek().TokenKind == TToken::Kind::Ident)
          Fail(TReadErrorCode::Syntax, Peek(), "Values must come before the objects inside");
        Unexpected(Peek(), "Expected 'object' or 'end' but found " + Found(Peek()));
      }
      Object(depth + 1);
    }
    Take();
    sink_.EndObject();
  }

  // Reads one "Name = value". name_ and value_ are overwritten by the next entry, so a sink that
  // wants to keep them must copy them during its Value call.
  void Entry(int depth) {
    const TSourcePos pos = Peek().Pos;
    name_ = ExpectIdent("a value name or 'end'");
    while (IsSymbol(Peek(), '.')) {
      Take();
      name_ += '.';
      name_ += ExpectIdent("a value name after '.'");
      // This limit covers the whole dotted name; the lexer has checked its parts one by one.
      if (name_.size() > limits::kMaxIdent) Fail(TReadErrorCode::TooLong, Peek(), "Value name too long");
    }
    Expect('=');
    Value();
    budget_.Value(pos, depth, name_, value_);
    sink_.Value(name_, value_, pos);
  }

  // Fills the fields of value_ that belong to the new kind and leaves the others as an earlier
  // value left them, so ValueKind must be checked before a field is read. t refers to a ring slot,
  // which a single Peek(0) leaves intact for the error at the end.
  void Value() {
    TToken& t = Take();
    TStoredValue& v = value_;
    switch (t.TokenKind) {
      case TToken::Kind::Integer:
        v.ValueKind = TStoredValue::Kind::Integer;
        v.Int = t.Int;
        return;
      case TToken::Kind::Float:
        v.ValueKind = TStoredValue::Kind::Float;
        v.Real = t.Real;
        return;
      case TToken::Kind::String: {
        // Copied because the Peek after a '+' reads the next token over t.
        const TSourcePos pos = t.Pos;
        v.ValueKind = TStoredValue::Kind::String;
        v.Text = std::move(t.Decoded);
        while (IsSymbol(Peek(), '+')) {
          Take();
          if (Peek().TokenKind != TToken::Kind::String) Unexpected(Peek(), "Expected a string after '+'");
          v.Text += Take().Decoded;
          if (v.Text.size() > limits::kMaxString) throw EReadError(TReadErrorCode::TooLong, pos, "String too long");
        }
        // The check runs on the joined text, after the pieces have been appended byte for byte.
        if (!IsValidUtf8(v.Text)) throw EReadError(TReadErrorCode::InvalidUtf8, pos, "String is not valid UTF-8");
        return;
      }
      case TToken::Kind::Ident:
        // INF and NAN are plain identifiers to the lexer. They become floats here, so neither can
        // be stored as an Ident value.
        if (SameText(t.Text, "INF") || SameText(t.Text, "NAN")) {
          v.ValueKind = TStoredValue::Kind::Float;
          v.Real = SameText(t.Text, "INF") ? HUGE_VALL : std::numeric_limits<long double>::quiet_NaN();
          return;
        }
        v.ValueKind = TStoredValue::Kind::Ident;
        v.Text.assign(t.Text);
        return;
      case TToken::Kind::Symbol:
        if (t.Text[0] == '[') return SetValue();
        // -INF is two tokens, so a space between them is accepted as well. A '+' here, or a '-'
        // before any other word, ends in the error below.
        if (t.Text[0] == '-' && Peek().TokenKind == TToken::Kind::Ident && SameText(Peek().Text, "INF")) {
          Take();
          v.ValueKind = TStoredValue::Kind::Float;
          v.Real = -HUGE_VALL;
          return;
        }
        break;
      case TToken::Kind::End: break;
    }
    Unexpected(t, "Expected a value but found " + Found(t));
  }

  void SetValue() {
    value_.ValueKind = TStoredValue::Kind::Set;
    std::vector<std::string>& members = value_.Members;
    // value_ is reused, so the members of an earlier set would otherwise stay. [] gives an empty
    // set, and [a,] fails because a comma demands another member. Repeated members are kept, in
    // the order written.
    members.clear();
    if (!IsSymbol(Peek(), ']')) {
      while (true) {
        // Tested before adding, so a set of exactly kMaxSetMembers members still passes.
        if (members.size() >= limits::kMaxSetMembers) Fail(TReadErrorCode::TooMany, Peek(), "Too many set members");
        members.emplace_back(ExpectIdent("a set member"));
        if (!IsSymbol(Peek(), ',')) break;
        Take();
      }
    }
    Expect(']');
  }

  TLexer lexer_;
  TDescriptionSink& sink_;
  TDescriptionBudget budget_;
  TToken ring_[2];
  std::size_t head_ = 0;
  std::size_t ahead_ = 0;  // tokens read but not taken
  std::string name_;       // the value being read: reused, so a value costs no allocation
  TStoredValue value_;
};

// ---- Writing ----

constexpr std::size_t kPieceWidth = 64;  // characters of one string piece before the text form splits it

// Hands on one string encoded as 'quoted' and #nnn pieces of at most about
// kPieceWidth characters, one piece at a time. Writing and the size limit
// both go through here, so that the limit counts what is written.
template <class Emit>
void EncodeStringPieces(std::string_view text, Emit&& emit) {
  // The view given to emit points into this buffer, which is cleared for the next piece, so emit
  // must use or copy the text at once.
  std::string piece;
  bool quoted = false;
  const auto close = [&] {
    if (quoted) piece += '\'';
    quoted = false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The size counts quotes and # codes as written and is tested between characters, so neither a
    // doubled quote nor a # code is split. Of 100 letters a, 63 go into the first piece, which is
    // 64 long with its opening quote and 65 once closed; the other 37 make a second piece of 39.
    if (piece.size() >= kPieceWidth) {
      close();
      emit(std::string_view(piece));
      piece.clear();
    }
    // A byte that is not valid UTF-8 cannot be written; it becomes the replacement character.
    const std::optional<char32_t> decoded = NextCodePoint(text, pos);
    // A failed decode moves on by one byte here, so that the rest of the text is still written.
    if (!decoded) ++pos;
    const char32_t cp = decoded.value_or(U'\uFFFD');
    if (cp >= 0x20 && cp < 0x7F) {
      if (!quoted) piece += '\'';
      quoted = true;
      piece += static_cast<char>(cp);
      if (cp == '\'') piece += '\'';
    } else {
      // The quote is closed before a # code and opened again after it, so digits in the text
      // cannot run into the code: code point 225 followed by the character 1 becomes #225'1'.
      close();
      piece += '#';
      piece += std::to_string(static_cast<std::uint32_t>(cp));
    }
  }
  close();
  // The piece is empty here for empty text alone, because a flush is followed at once by another
  // character. So emit is called at least once, and an empty string reads back as a string.
  if (piece.empty()) piece = "''";
  emit(std::string_view(piece));
}

// Writes " value", or a split string on the lines below.
void WriteValue(std::string& out, const TStoredValue& v, const std::string& indent) {
  // A string writes its own space or line break, since a split one starts on the next line and
  // would leave a space behind the '='.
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
      // Piece by piece, none kept but the first, until it is known whether
      // the string takes one line or several.
      std::string first;
      std::size_t count = 0;
      // The arrival of a second piece settles the layout: the first then goes on a new line, two
      // spaces deeper than indent, and " +" joins the second to it. With one piece, the text is
      // added after this call, on the line of the name.
      EncodeStringPieces(v.Text, [&](std::string_view piece) {
        if (count == 0) {
          first.assign(piece);
        } else {
          if (count == 1) {
            out += '\n';
            out += indent;
            out += "  ";
            out += first;
          }
          out += " +\n";
          out += indent;
          out += "  ";
          out += piece;
        }
        ++count;
      });
      if (count == 1) {
        out += ' ';
        out += first;
      }
      break;
    }
  }
}

// Writes each element as it comes.
class TTextWriter final : public TDescriptionSink {
 public:
  // out is held by reference and must outlive the writer.
  explicit TTextWriter(std::string& out) : out_(out) {}

  void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos&) override {
    out_.append(2 * depth_, ' ');
    out_ += "object ";
    if (!name.empty()) {
      out_ += name;
      out_ += ": ";
    }
    out_ += class_name;
    out_ += '\n';
    ++depth_;
  }
  void Value(std::string_view name, const TStoredValue& value, const TSourcePos&) override {
    // The same indent is passed to WriteValue, which puts the lines of a split string two spaces
    // further in.
    indent_.assign(2 * depth_, ' ');
    out_ += indent_;
    out_ += name;
    out_ += " =";
    WriteValue(out_, value, indent_);
    out_ += '\n';
  }
  void EndObject() override {
    // Each call must pair with an earlier BeginObject: depth_ is unsigned and would wrap below
    // zero. It is lowered first, so that "end" lines up with its "object".
    --depth_;
    out_.append(2 * depth_, ' ');
    out_ += "end\n";
  }

 private:
  std::string& out_;
  std::size_t depth_ = 0;
  std::string indent_;
};

}  // namespace

void ParseText(std::string_view text, TDescriptionSink& sink) {
  // Refused before a token is read, so the sink has been given nothing. A text of exactly kMaxText
  // bytes passes.
  if (text.size() > limits::kMaxText)
    throw EReadError(TReadErrorCode::TooLarge, TSourcePos::InText(1, 1), "Description too large");
  TTextParser(text, sink).Run();
}

TStoredObject ParseText(std::string_view text) {
  // If the read throws, the partly built tree goes with this local builder.
  TTreeBuilder tree;
  ParseText(text, tree);
  return tree.Take();
}

std::size_t StringTextSize(std::string_view text, std::size_t indent) {
  // As WriteValue writes it: " piece" alone, or each piece on a line of its
  // own ("\n", the indent and two more spaces), joined by " +".
  std::size_t pieces = 0;
  std::size_t chars = 0;
  EncodeStringPieces(text, [&](std::string_view piece) {
    ++pieces;
    chars += piece.size();
  });
  if (pieces == 1) return 1 + chars;
  // 100 letters a at indent 4 make pieces of 65 and 39 characters: 104 + 2 * (1 + 4 + 2) + 2 * 1 =
  // 120. The line break after " +" is the one counted with the next piece.
  return chars + pieces * (1 + indent + 2) + 2 * (pieces - 1);
}

std::unique_ptr<TDescriptionSink> TextWriter(std::string& out) { return std::make_unique<TTextWriter>(out); }

std::string FormatText(const TStoredObject& root) {
  std::string out;
  // The tree goes through the same writer class that TextWriter hands out, so text written from a
  // tree and text written element by element share one layout.
  TTextWriter writer(out);
  Replay(root, writer);
  return out;
}
