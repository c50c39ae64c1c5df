#include "tests/fuzz/FuzzDescription.h"
#include "platform/storedform/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDescription(data, size, ParseText);
}
