// The body both fuzz targets share: parse one input, build the components it
// describes, and check that what was read writes and reads back unchanged.
// A finding prints what differed and aborts, so that the fuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "components/OGLCam.h"
#include "platform/storedform/BinaryFormat.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/StoredForm.h"
#include "platform/storedform/TextFormat.h"
#include "tests/storedform/TestClasses.h"

[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::abort();
}

// The same bytes, or a finding that shows where they part.
inline void RequireSame(const std::string& got, const std::string& expected, const char* what) {
  if (got == expected) return;
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  Finding(std::string(what) + ": differs at byte " + std::to_string(at) + "\n--- expected from there:\n" +
          expected.substr(at, 200) + "\n--- got:\n" + got.substr(at, 200));
}

// Runs a step that must not fail: any error is a finding, with its message.
template <class T>
T Must(const char* what, const std::function<T()>& step) {
  try {
    return step();
  } catch (const std::exception& e) {
    Finding(std::string(what) + " failed: " + e.what());
  }
}

// Reading into components: the root and what it holds, as text; or the error.
inline std::string ReadResult(const std::function<std::unique_ptr<TComponent>()>& read) {
  std::unique_ptr<TComponent> root;
  try {
    root = read();
  } catch (const EReadError& e) {
    return std::string("error: ") + e.Problem();  // the place is counted differently in each encoding
  }
  return Must<std::string>("writing what was read", [&] { return WriteComponent(*root); });
}

inline int FuzzDescription(const std::uint8_t* data, std::size_t size, TDescriptionFormat encoding) {
  // Linked object files register their classes; name them so the linker keeps them.
  static const bool registered = (TOGLCamera::StaticClass(), TSettingsHolder::StaticClass(), TTestRoot::StaticClass(),
                                  true);
  (void)registered;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TStoredObject tree;
  try {
    tree = encoding == TDescriptionFormat::Binary ? ParseBinary(input) : ParseText(input);
  } catch (const EReadError&) {
    return 0;
  }
  // Every parsed tree converts between the encodings without loss, and
  // converting element by element gives the same as through the tree.
  const std::string text = FormatDescription(tree, TDescriptionFormat::Text);
  const std::string binary = FormatDescription(tree, TDescriptionFormat::Binary);
  const auto convert = [](std::string_view from, TDescriptionFormat to) {
    return Must<std::string>("converting", [&] { return ConvertDescription(from, to); });
  };
  RequireSame(convert(binary, TDescriptionFormat::Text), text, "binary to text");
  RequireSame(convert(text, TDescriptionFormat::Binary), binary, "text to binary");
  if (DetectFormat(input) == encoding) {
    RequireSame(convert(input, TDescriptionFormat::Text), text, "input to text");
  }

  // Read from the tree and read as the input is parsed: the same components, or the same error.
  const std::string from_tree = ReadResult([&] { return CreateFromDescription(tree); });
  const std::string from_text = ReadResult([&] { return ReadNewComponent(text); });
  RequireSame(from_text, from_tree, "reading the text form against reading the tree");
  if (from_tree.rfind("error: ", 0) == 0) return 0;

  // Components read from any input describe themselves in a form that reads back to the same.
  const std::string& written = from_tree;
  RequireSame(ReadResult([&] { return ReadNewComponent(written); }), written, "text written and read again");
  const std::string written_binary = Must<std::string>("writing binary", [&] {
    return WriteComponent(*CreateFromDescription(tree), TDescriptionFormat::Binary);
  });
  RequireSame(ReadResult([&] { return ReadNewComponent(written_binary); }), written, "binary written and read again");
  return 0;
}
