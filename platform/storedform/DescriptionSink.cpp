/*
 * Turns the stream of description elements into a tree and back, and measures such a stream
 * against the limits. The builder keeps a stack of the objects still open, so a value or an end
 * applies to the innermost one and needs a begin before it. The budget adds up the text each
 * element would take and throws at the first one that passes a limit.
 */
#include "platform/storedform/DescriptionSink.h"

#include <cstdint>
#include <string>

#include "platform/storedform/ReadError.h"
#include "platform/storedform/TextFormat.h"

namespace limits = description_limits;

void TTreeBuilder::BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) {
  TStoredObject* obj = &root_;
  // Growing this vector may move the siblings already in it, but those have ended; open_ holds
  // only the root and unfinished descendants, so its pointers stay valid.
  if (!open_.empty()) obj = &open_.back()->Children.emplace_back();
  obj->ClassName = std::string(class_name);
  obj->Name = std::string(name);
  obj->Pos = pos;
  open_.push_back(obj);
}

void TTreeBuilder::Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) {
  open_.back()->Entries.push_back(TStoredEntry{std::string(name), value, pos});
}

void TTreeBuilder::EndObject() { open_.pop_back(); }

void Replay(const TStoredObject& object, TDescriptionSink& sink) {
  sink.BeginObject(object.ClassName, object.Name, object.Pos);
  for (const TStoredEntry& e : object.Entries) sink.Value(e.Name, e.Value, e.Pos);
  for (const TStoredObject& child : object.Children) Replay(child, sink);
  sink.EndObject();
}

namespace {

// An upper bound of the characters the text writer uses for a value, with the
// indent of its line; for a string, exactly what it writes (a string takes
// most of a large description, and ASCII text should count as itself).
std::size_t ValueTextBound(const TStoredValue& v, std::size_t indent) {
  switch (v.ValueKind) {
    case TStoredValue::Kind::Integer: {
      std::size_t n = v.Int < 0 ? 3 : 2;
      // Negating as unsigned keeps the lowest 64-bit integer from overflowing. For -42, n starts
      // at 3 (space, sign, first digit) and one division makes it 4.
      for (std::uint64_t rest = v.Int < 0 ? 0 - static_cast<std::uint64_t>(v.Int) : static_cast<std::uint64_t>(v.Int);
           rest >= 10; rest /= 10)
        ++n;
      return n;
    }
    case TStoredValue::Kind::Float: return 32;
    case TStoredValue::Kind::Ident: return 1 + v.Text.size();
    case TStoredValue::Kind::Set: {
      std::size_t n = 3;
      for (const std::string& m : v.Members) n += m.size() + 2;
      return n;
    }
    case TStoredValue::Kind::String: return StringTextSize(v.Text, indent);
  }
  return 0;
}

}  // namespace

void TDescriptionBudget::Object(const TSourcePos& pos, int depth, std::string_view class_name, std::string_view name) {
  if (depth > limits::kMaxDepth) throw EReadError(TReadErrorCode::TooDeep, pos, "Objects nested too deeply");
  if (++objects_ > limits::kMaxObjects) throw EReadError(TReadErrorCode::TooMany, pos, "Too many objects");
  // "object Name: Class\n" and "end\n", indented.
  Add(pos, 2 * (2 * static_cast<std::size_t>(depth - 1)) + 7 + name.size() + 2 + class_name.size() + 1 + 4);
}

void TDescriptionBudget::Value(const TSourcePos& pos, int depth, std::string_view name, const TStoredValue& value) {
  const std::size_t indent = 2 * static_cast<std::size_t>(depth);
  // The space before the value is in its bound: Tag = 42 at depth 1 counts 2 + 3 + 2 + 3 + 1 = 11.
  Add(pos, indent + name.size() + 2 + ValueTextBound(value, indent) + 1);
}

void TDescriptionBudget::Add(const TSourcePos& pos, std::size_t bytes) {
  text_size_ += bytes;
  if (text_size_ > limits::kMaxText) throw EReadError(TReadErrorCode::TooLarge, pos, "Description too large");
}
