#include "platform/storedform/BinaryFormat.h"

#include <cstdint>
#include <cstring>

#include "platform/model/Text.h"
#include "platform/storedform/Extended.h"
#include "platform/storedform/ReadError.h"
#include "platform/storedform/Utf8.h"

namespace limits = description_limits;

namespace {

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
  explicit TBinaryParser(std::string_view data) : data_(data) {}

  TStoredObject Run() {
    if (!IsBinaryDescription(data_)) Fail(0, "Not a binary description (signature missing)");
    pos_ = kBinarySignature.size();
    TStoredObject root = Object(1);
    if (pos_ != data_.size()) Fail(pos_, "Data after the end of the description");
    return root;
  }

 private:
  [[noreturn]] static void Fail(std::size_t offset, const std::string& problem) {
    throw EReadError(TSourcePos::InBinary(offset), problem);
  }

  void Need(std::size_t count) const {
    if (data_.size() - pos_ < count) Fail(pos_, "Unexpected end of data");
  }
  unsigned char Byte() {
    Need(1);
    return static_cast<unsigned char>(data_[pos_++]);
  }
  std::uint64_t Unsigned(std::size_t bytes) {
    Need(bytes);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t{static_cast<unsigned char>(data_[pos_ + i])} << (8 * i);
    pos_ += bytes;
    return v;
  }
  template <class T>
  std::int64_t Signed() {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(Unsigned(sizeof(T))));
  }

  // A length-prefixed name; `what` says which for messages. Checked to be an identifier
  // (or a dotted one) so that every binary description can also be written as text.
  std::string Name(const char* what, bool may_be_empty, bool dotted = false) {
    const std::size_t at = pos_;
    const std::size_t length = Byte();
    Need(length);
    std::string name(data_.substr(pos_, length));
    pos_ += length;
    if (name.empty() && may_be_empty) return name;
    if (dotted ? !IsDottedName(name) : !IsIdent(name)) Fail(at, std::string("Invalid ") + what);
    return name;
  }

  TStoredObject Object(int depth) {
    if (depth > limits::kMaxDepth) Fail(pos_, "Objects nested too deeply");
    if (++objects_ > limits::kMaxObjects) Fail(pos_, "Too many objects");
    TStoredObject obj;
    obj.Pos = TSourcePos::InBinary(pos_);
    obj.ClassName = Name("class name", false);
    obj.Name = Name("object name", true);
    while (true) {
      Need(1);
      if (data_[pos_] == kEnd) break;
      TStoredEntry e;
      e.Pos = TSourcePos::InBinary(pos_);
      e.Name = Name("value name", false, true);
      e.Value = Value();
      obj.Entries.push_back(std::move(e));
    }
    ++pos_;
    while (true) {
      Need(1);
      if (data_[pos_] == kEnd) break;
      obj.Children.push_back(Object(depth + 1));
    }
    ++pos_;
    return obj;
  }

  TStoredValue Value() {
    const std::size_t at = pos_;
    switch (Byte()) {
      case kInt8: return TStoredValue::Integer(Signed<std::int8_t>());
      case kInt16: return TStoredValue::Integer(Signed<std::int16_t>());
      case kInt32: return TStoredValue::Integer(Signed<std::int32_t>());
      case kInt64: return TStoredValue::Integer(Signed<std::int64_t>());
      case kExtended: {
        Need(10);
        TExtendedBytes bytes;
        std::memcpy(bytes.data(), data_.data() + pos_, bytes.size());
        const auto value = DecodeExtended(bytes);
        if (!value) Fail(pos_, "Invalid extended float");
        pos_ += bytes.size();
        return TStoredValue::Float(*value);
      }
      case kString: {
        const std::uint64_t length = Unsigned(4);
        if (length > limits::kMaxString) Fail(at, "String too long");
        Need(static_cast<std::size_t>(length));
        std::string text(data_.substr(pos_, static_cast<std::size_t>(length)));
        if (!IsValidUtf8(text)) Fail(pos_, "String is not valid UTF-8");
        pos_ += text.size();
        return TStoredValue::String(std::move(text));
      }
      case kIdent: {
        std::string ident = Name("identifier", false);
        // The text form spells float infinities and NaNs this way.
        if (IsFloatWord(ident)) Fail(at, "Invalid identifier " + ident);
        return TStoredValue::Ident(std::move(ident));
      }
      case kFalse: return TStoredValue::Ident("False");
      case kTrue: return TStoredValue::Ident("True");
      case kSet: {
        std::vector<std::string> members;
        while (true) {
          std::string member = Name("set member", true);
          if (member.empty()) break;
          if (members.size() >= limits::kMaxSetMembers) Fail(at, "Too many set members");
          members.push_back(std::move(member));
        }
        return TStoredValue::Set(std::move(members));
      }
      default: Fail(at, "Invalid value tag " + std::to_string(static_cast<unsigned char>(data_[at])));
    }
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t objects_ = 0;
};

class TBinaryWriter {
 public:
  std::string Run(const TStoredObject& root) {
    out_ = kBinarySignature;
    Object(root);
    return std::move(out_);
  }

 private:
  void Byte(unsigned v) { out_ += static_cast<char>(v); }
  void Unsigned(std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) Byte(static_cast<unsigned>((v >> (8 * i)) & 0xFF));
  }
  void Name(std::string_view name) {
    // The tree comes from our own parsers or writer, whose names fit; guard anyway.
    if (name.size() > limits::kMaxIdent) throw Exception("Name too long for a description: " + std::string(name.substr(0, 40)));
    Byte(static_cast<unsigned>(name.size()));
    out_ += name;
  }

  void Object(const TStoredObject& obj) {
    Name(obj.ClassName);
    Name(obj.Name);
    for (const TStoredEntry& e : obj.Entries) {
      Name(e.Name);
      Value(e.Value);
    }
    Byte(kEnd);
    for (const TStoredObject& child : obj.Children) Object(child);
    Byte(kEnd);
  }

  void Value(const TStoredValue& v) {
    switch (v.ValueKind) {
      case TStoredValue::Kind::Integer:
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

  std::string out_;
};

}  // namespace

bool IsBinaryDescription(std::string_view data) { return data.substr(0, kBinarySignature.size()) == kBinarySignature; }

TStoredObject ParseBinary(std::string_view data) {
  if (data.size() > limits::kMaxInput) throw EReadError(TSourcePos::InBinary(0), "Description too large");
  return TBinaryParser(data).Run();
}

std::string FormatBinary(const TStoredObject& root) { return TBinaryWriter().Run(root); }
