/*
 * Reads and writes component descriptions by choosing between the text and the binary encoding and
 * leaving the work to the functions of that encoding. On reading, DetectFormat decides from the
 * first bytes; on writing, the caller names the format. Conversion connects the parser straight to
 * a writer, with no tree between them, while ReadComponent and ReadNewComponent pass the chosen
 * parser on as a function pointer.
 */
#include "platform/storedform/StoredForm.h"

#include "platform/storedform/BinaryFormat.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/ComponentWriter.h"
#include "platform/storedform/TextFormat.h"

// Empty input counts as text, so ParseText reports it as truncated.
TDescriptionFormat DetectFormat(std::string_view data) {
  // The magic without the version: a binary of another version says so rather than reading as text.
  return data.substr(0, kBinaryMagic.size()) == kBinaryMagic ? TDescriptionFormat::Binary : TDescriptionFormat::Text;
}

void ParseDescription(std::string_view data, TDescriptionSink& sink) {
  if (DetectFormat(data) == TDescriptionFormat::Binary) {
    ParseBinary(data, sink);
  } else {
    ParseText(data, sink);
  }
}

TStoredObject ParseDescription(std::string_view data) {
  TTreeBuilder tree;
  ParseDescription(data, tree);
  return tree.Take();
}

std::string ConvertDescription(std::string_view data, TDescriptionFormat format) {
  // Declared before the writer, which appends to it through a reference. On a read error the
  // partial output is dropped.
  std::string out;
  const std::unique_ptr<TDescriptionSink> writer = format == TDescriptionFormat::Binary ? BinaryWriter(out)
                                                                                        : TextWriter(out);
  ParseDescription(data, *writer);
  return out;
}

std::string FormatDescription(const TStoredObject& description, TDescriptionFormat format) {
  return format == TDescriptionFormat::Binary ? FormatBinary(description) : FormatText(description);
}

std::string WriteComponent(const TComponent& root, TDescriptionFormat format) {
  return FormatDescription(DescribeComponent(root), format);
}

namespace {
using TParse = void (*)(std::string_view, TDescriptionSink&);
// ParseText is overloaded; the return type TParse picks the overload that takes a sink.
TParse ParserOf(std::string_view data) {
  if (DetectFormat(data) == TDescriptionFormat::Binary) return ParseBinary;
  return ParseText;
}
}  // namespace

void ReadComponent(std::string_view data, TComponent& root) { ApplyDescription(data, ParserOf(data), root); }

std::unique_ptr<TComponent> ReadNewComponent(std::string_view data) {
  return CreateFromDescription(data, ParserOf(data));
}

std::unique_ptr<TComponent> ReadNewComponent(std::string_view data, const std::function<void(TComponent&)>& made) {
  return CreateFromDescription(data, ParserOf(data), made);
}
