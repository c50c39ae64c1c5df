// The body both fuzz targets share: parse one input, build the components it
// describes, and check that what was read writes and reads back unchanged.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "components/OGLCam.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/StoredForm.h"
#include "tests/storedform/TestClasses.h"

inline void Require(bool condition) {
  if (!condition) std::abort();  // a finding: the fuzzer keeps the input
}

inline int FuzzDescription(const std::uint8_t* data, std::size_t size, TStoredObject (*parse)(std::string_view)) {
  // Linked object files register their classes; name them so the linker keeps them.
  static const bool registered = (TOGLCamera::StaticClass(), TSettingsHolder::StaticClass(),
                                  TTestRoot::StaticClass(), true);
  (void)registered;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TStoredObject tree;
  try {
    tree = parse(input);
  } catch (const EReadError&) {
    return 0;
  }
  // Every parsed tree converts between the encodings without loss.
  const std::string text = FormatDescription(tree, TDescriptionFormat::Text);
  const std::string binary = FormatDescription(tree, TDescriptionFormat::Binary);
  Require(FormatDescription(ParseDescription(binary), TDescriptionFormat::Text) == text);
  Require(FormatDescription(ParseDescription(text), TDescriptionFormat::Binary) == binary);

  std::unique_ptr<TComponent> root;
  try {
    root = CreateFromDescription(tree);
  } catch (const EReadError&) {
    return 0;
  }
  // Components read from any input describe themselves in a form that reads back to the same.
  const std::string written = WriteComponent(*root);
  std::unique_ptr<TComponent> again = ReadNewComponent(written);
  Require(WriteComponent(*again) == written);
  Require(WriteComponent(*ReadNewComponent(WriteComponent(*root, TDescriptionFormat::Binary))) == written);
  return 0;
}
