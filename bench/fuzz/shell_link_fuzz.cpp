// Fuzz entry point: the shell link (.lnk) reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/shell_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::formats::ParseShellLinkTarget(std::span<const uint8_t>(data, size));
  return 0;
}
