#include "platform/storedform/StoredForm.h"

#include "platform/storedform/BinaryFormat.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/ComponentWriter.h"
#include "platform/storedform/TextFormat.h"

TDescriptionFormat DetectFormat(std::string_view data) {
  return IsBinaryDescription(data) ? TDescriptionFormat::Binary : TDescriptionFormat::Text;
}

TStoredObject ParseDescription(std::string_view data) {
  return DetectFormat(data) == TDescriptionFormat::Binary ? ParseBinary(data) : ParseText(data);
}

std::string FormatDescription(const TStoredObject& description, TDescriptionFormat format) {
  return format == TDescriptionFormat::Binary ? FormatBinary(description) : FormatText(description);
}

std::string WriteComponent(const TComponent& root, TDescriptionFormat format) {
  return FormatDescription(DescribeComponent(root), format);
}

void ReadComponent(std::string_view data, TComponent& root) { ApplyDescription(ParseDescription(data), root); }

std::unique_ptr<TComponent> ReadNewComponent(std::string_view data) {
  return CreateFromDescription(ParseDescription(data));
}
