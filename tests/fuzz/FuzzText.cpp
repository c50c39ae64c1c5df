/*
 * Hands each fuzzer input to FuzzDescription, to be parsed as text.
 */
#include "tests/fuzz/FuzzDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDescription(data, size, TDescriptionFormat::Text);
}
