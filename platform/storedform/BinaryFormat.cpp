/*
 * Reads and writes the binary form of descriptions as a stream of calls on a sink. The parser goes
 * through the bytes once, recursing for child objects, and hands on each heading, value and end as
 * soon as it is checked; bad input raises EReadError with a byte offset. The writer is itself a
 * sink, so it takes parsed input and a replayed tree alike. A sink may have received part of a
 * description before an error is thrown, and the value it is given is overwritten by the next one.
 */
#include "platform/storedform/BinaryFormat.h"

#include <cstdint>
#include <cstring>

#include "platform/model/Text.h"
#include "platform/storedform/DescriptionSink.h"
#include "platform/storedform/Extended.h"
#include "platform/storedform/ReadError.h"
#include "platform/storedform/Utf8.h"

namespace limits = description_limits;

namespace {

// kEnd equals the length byte of an empty name. Where a name may not be empty, a zero therefore
// marks the end of a list.
enum Tag : unsigned char {
  kEnd = 0,
  kInt8 = 1,
  kInt16 = 2,
  kInt32 = 3,
  kInt64 = 4,
  kExtended = 5,
  kString = 6,
  kIdent = 7,
  kFalse = 8,
  kTrue = 9,
  kSet = 10,
};

class TBinaryParser {
 public:
  TBinaryParser(std::string_view data, TDescriptionSink& sink) : data_(data), sink_(sink) {}

  void Run() {
    // The magic is compared without the version byte, so that another version gets its own
    // message: "OGLF" followed by 2 is reported as version 2 at offset 4.
    if (data_.substr(0, kBinaryMagic.size()) != kBinaryMagic)
      Fail(TReadErrorCode::MissingSignature, 0, "Not a binary description (signature missing)");
    if (data_.size() > kBinaryMagic.size() && data_[kBinaryMagic.size()] != kBinarySignature.back())
      Fail(TReadErrorCode::UnsupportedVersion, kBinaryMagic.size(),
           "Binary description version " + std::to_string(static_cast<unsigned char>(data_[kBinaryMagic.size()])) +
               " is not supported (only version 1 is)");
    // Only data that stops right after the four magic bytes still fails here; it has no version to
    // report.
    if (!IsBinaryDescription(data_))
      Fail(TReadErrorCode::MissingSignature, 0, "Not a binary description (signature missing)");
    pos_ = kBinarySignature.size();
    Object(1);
    // A description holds exactly one root object, so the position must now be at the very end.
    if (pos_ != data_.size()) Fail(TReadErrorCode::TrailingData, pos_, "Data after the end of the description");
  }

 private:
  [[noreturn]] static void Fail(TReadErrorCode code, std::size_t offset, const std::string& problem) {
    throw EReadError(code, TSourcePos::InBinary(offset), problem);
  }

  // Subtracting keeps a huge `count` from overflowing a sum. The difference cannot wrap, because
  // pos_ only moves past bytes already checked and so never exceeds the size.
  void Need(std::size_t count) const {
    if (data_.size() - pos_ < count) Fail(TReadErrorCode::Truncated, pos_, "Unexpected end of data");
  }
  unsigned char Byte() {
    Need(1);
    return static_cast<unsigned char>(data_[pos_++]);
  }
  std::uint64_t Unsigned(std::size_t bytes) {
    Need(bytes);
    std::uint64_t v = 0;
    // The lowest byte comes first: 0x34 0x12 gives 0x1234.
    for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t{static_cast<unsigned char>(data_[pos_ + i])} << (8 * i);
    pos_ += bytes;
    return v;
  }
  template <class T>
  std::int64_t Signed() {
    using U = std::make_unsigned_t<T>;
    // Narrowing to the type's own width before widening extends the sign: the single byte 0xFF
    // becomes 255, then -1.
    return static_cast<T>(static_cast<U>(Unsigned(sizeof(T))));
  }

  // A length-prefixed name, a view into the data; `what` says which for messages.
  // Checked to be an identifier (or a dotted one) so that every binary
  // description can also be written as text.
  std::string_view Name(const char* what, bool may_be_empty, bool dotted = false) {
    // Errors about the name point at its length byte, not at its first character.
    const std::size_t at = pos_;
    const std::size_t length = Byte();
    Need(length);
    const std::string_view name = data_.substr(pos_, length);
    pos_ += length;
    if (name.empty() && may_be_empty) return name;
    if (dotted ? !IsDottedName(name) : !IsIdent(name))
      Fail(TReadErrorCode::InvalidName, at, std::string("Invalid ") + what);
    return name;
  }

  // Reads one object and, by recursion, its children. The values come first and the children after
  // them, each list closed by its own zero byte, so an object with neither still ends in two
  // zeros.
  void Object(int depth) {
    const TSourcePos pos = TSourcePos::InBinary(pos_);
    const std::string_view class_name = Name("class name", false);
    const std::size_t name_at = pos_;
    const std::string_view name = Name("object name", true);
    // A reference to it would read back as a float in text.
    if (IsFloatWord(name))
      Fail(TReadErrorCode::InvalidName, name_at, "Invalid component name '" + std::string(name) + "'");
    // The budget is asked before the sink, so if it throws, the sink has not seen this object.
    // Values below follow the same order.
    budget_.Object(pos, depth, class_name, name);
    sink_.BeginObject(class_name, name, pos);
    while (true) {
      Need(1);
      // Only peeked at: any other byte is the length of the next value's name and must stay unread
      // for Name.
      if (data_[pos_] == kEnd) break;
      const TSourcePos at = TSourcePos::InBinary(pos_);
      const std::string_view value_name = Name("value name", false, true);
      Value();
      budget_.Value(at, depth, value_name, value_);
      sink_.Value(value_name, value_, at);
    }
    ++pos_;
    while (true) {
      Need(1);
      // Likewise, a nonzero byte is the length of a child's class name, which may not be empty.
      if (data_[pos_] == kEnd) break;
      Object(depth + 1);
    }
    ++pos_;
    sink_.EndObject();
  }

  void Value() {
    const std::size_t at = pos_;
    // Only the members that belong to the new kind are set; the others keep what an earlier value
    // left there, so users must look at ValueKind first.
    TStoredValue& v = value_;
    const auto integer = [&v](std::int64_t i) {
      v.ValueKind = TStoredValue::Kind::Integer;
      v.Int = i;
    };
    const auto ident = [&v](std::string_view text) {
      v.ValueKind = TStoredValue::Kind::Ident;
      v.Text.assign(text);
    };
    switch (Byte()) {
      case kInt8: return integer(Signed<std::int8_t>());
      case kInt16: return integer(Signed<std::int16_t>());
      case kInt32: return integer(Signed<std::int32_t>());
      case kInt64: return integer(Signed<std::int64_t>());
      case kExtended: {
        Need(10);
        TExtendedBytes bytes;
        std::memcpy(bytes.data(), data_.data() + pos_, bytes.size());
        const auto value = DecodeExtended(bytes);
        // pos_ has not moved yet, so the error points at the first of the ten bytes.
        if (!value) Fail(TReadErrorCode::InvalidNumber, pos_, "Invalid extended float");
        pos_ += bytes.size();
        v.ValueKind = TStoredValue::Kind::Float;
        v.Real = *value;
        return;
      }
      case kString: {
        const std::uint64_t length = Unsigned(4);
        // The limit is tested before the data's length, so an excessive length is reported as too
        // long even when the data is also cut short.
        if (length > limits::kMaxString) Fail(TReadErrorCode::TooLong, at, "String too long");
        Need(static_cast<std::size_t>(length));
        const std::string_view text = data_.substr(pos_, static_cast<std::size_t>(length));
        if (!IsValidUtf8(text)) Fail(TReadErrorCode::InvalidUtf8, pos_, "String is not valid UTF-8");
        pos_ += text.size();
        v.ValueKind = TStoredValue::Kind::String;
        v.Text.assign(text);
        return;
      }
      case kIdent: {
        const std::string_view name = Name("identifier", false);
        // The text form spells float infinities and NaNs this way.
        if (IsFloatWord(name)) Fail(TReadErrorCode::InvalidName, at, "Invalid identifier " + std::string(name));
        return ident(name);
      }
      // Booleans reach the sink as identifiers; the writer turns exactly these two spellings back
      // into their tags.
      case kFalse: return ident("False");
      case kTrue: return ident("True");
      case kSet: {
        v.ValueKind = TStoredValue::Kind::Set;
        // The value is reused, so members of an earlier set must go first.
        v.Members.clear();
        while (true) {
          const std::string_view member = Name("set member", true);
          // The empty name ends the set before the count is tested, so a set of exactly
          // kMaxSetMembers is accepted. The bytes 1 'A' 1 'B' 0 give the members A and B.
          if (member.empty()) break;
          if (v.Members.size() >= limits::kMaxSetMembers) Fail(TReadErrorCode::TooMany, at, "Too many set members");
          v.Members.emplace_back(member);
        }
        return;
      }
      default:
        Fail(TReadErrorCode::Syntax, at, "Invalid value tag " + std::to_string(static_cast<unsigned char>(data_[at])));
    }
  }

  std::string_view data_;
  TDescriptionSink& sink_;
  TDescriptionBudget budget_;
  TStoredValue value_;  // the value being read, reused
  std::size_t pos_ = 0;
};

// Writes each element as it comes.
class TBinaryWriter final : public TDescriptionSink {
 public:
  // The signature is appended at once, after whatever `out` already holds. The string must outlive
  // the writer.
  explicit TBinaryWriter(std::string& out) : out_(out) { out_ += kBinarySignature; }

  void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos&) override {
    // A first child ends its parent's value list here; later children find it already closed.
    // Values must therefore be given before children.
    CloseValues();
    Name(class_name);
    Name(name);
    values_open_ = true;
  }
  void Value(std::string_view name, const TStoredValue& value, const TSourcePos&) override {
    Name(name);
    Value(value);
  }
  void EndObject() override {
    // Without children the value list is still open, so two zeros are written; after a child only
    // the one that ends the children. Class "TA" with no name, values or children becomes 2 'T'
    // 'A' 0 0 0.
    CloseValues();
    Byte(kEnd);
  }

 private:
  void Byte(unsigned v) { out_ += static_cast<char>(v); }
  void Unsigned(std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) Byte(static_cast<unsigned>((v >> (8 * i)) & 0xFF));
  }
  void Name(std::string_view name) {
    // The tree comes from our own parsers or writer, whose names fit; guard anyway.
    if (name.size() > limits::kMaxIdent)
      throw Exception("Name too long for a description: " + std::string(name.substr(0, 40)));
    Byte(static_cast<unsigned>(name.size()));
    out_ += name;
  }

  // The end of the values of the innermost object, at its first child or its end.
  void CloseValues() {
    if (values_open_) Byte(kEnd);
    values_open_ = false;
  }

  void Value(const TStoredValue& v) {
    switch (v.ValueKind) {
      case TStoredValue::Kind::Integer:
        // The smallest signed width that fits is chosen: 127 takes one byte, but 200 takes two,
        // 0xC8 0x00. Negative numbers keep their low bytes, so -2 is written as 0xFE.
        if (v.Int >= INT8_MIN && v.Int <= INT8_MAX) {
          Byte(kInt8);
          Unsigned(static_cast<std::uint64_t>(v.Int), 1);
        } else if (v.Int >= INT16_MIN && v.Int <= INT16_MAX) {
          Byte(kInt16);
          Unsigned(static_cast<std::uint64_t>(v.Int), 2);
        } else if (v.Int >= INT32_MIN && v.Int <= INT32_MAX) {
          Byte(kInt32);
          Unsigned(static_cast<std::uint64_t>(v.Int), 4);
        } else {
          Byte(kInt64);
          Unsigned(static_cast<std::uint64_t>(v.Int), 8);
        }
        break;
      case TStoredValue::Kind::Float: {
        Byte(kExtended);
        const TExtendedBytes bytes = EncodeExtended(v.Real);
        out_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        break;
      }
      case TStoredValue::Kind::String:
        if (v.Text.size() > limits::kMaxString) throw Exception("String too long for a description");
        Byte(kString);
        Unsigned(v.Text.size(), 4);
        out_ += v.Text;
        break;
      case TStoredValue::Kind::Ident:
        // The match is case-sensitive; "true" is stored as an ordinary identifier.
        if (v.Text == "True" || v.Text == "False") {
          Byte(v.Text == "True" ? kTrue : kFalse);
        } else {
          Byte(kIdent);
          Name(v.Text);
        }
        break;
      case TStoredValue::Kind::Set:
        Byte(kSet);
        for (const std::string& m : v.Members) Name(m);
        Byte(0);
        break;
    }
  }

  std::string& out_;
  // One flag is enough for all nesting levels, because only the innermost object can still take
  // values, and none follow once a child has begun.
  bool values_open_ = false;
};

}  // namespace

// substr shortens to what is there, so data shorter than the signature, even empty, compares
// unequal instead of throwing.
bool IsBinaryDescription(std::string_view data) { return data.substr(0, kBinarySignature.size()) == kBinarySignature; }

void ParseBinary(std::string_view data, TDescriptionSink& sink) {
  if (data.size() > limits::kMaxBinary)
    throw EReadError(TReadErrorCode::TooLarge, TSourcePos::InBinary(0), "Description too large");
  TBinaryParser(data, sink).Run();
}

TStoredObject ParseBinary(std::string_view data) {
  TTreeBuilder tree;
  ParseBinary(data, tree);
  return tree.Take();
}

std::unique_ptr<TDescriptionSink> BinaryWriter(std::string& out) { return std::make_unique<TBinaryWriter>(out); }

std::string FormatBinary(const TStoredObject& root) {
  std::string out;
  TBinaryWriter writer(out);
  Replay(root, writer);
  return out;
}
