// Fuzz entry point: the reader of Wine's own registry files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/wine_reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane::formats;
  WineRegFile file;
  RegParseError error;
  ParseWineRegFile(std::vector<uint8_t>(data, data + size), file, error);
  return 0;
}
