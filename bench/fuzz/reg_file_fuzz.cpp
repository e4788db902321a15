// Fuzz entry point: the .reg reader, whole-file and streaming.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane::formats;
  std::vector<uint8_t> bytes(data, data + size);
  RegFile file;
  RegParseError error;
  if (ParseRegFile(bytes, file, error)) {
    // What the reader accepts the writer must be able to write.
    std::vector<uint8_t> written = WriteRegFile(file);
    (void)written;
  }
  size_t keys = 0;
  ParseRegFileStreaming(
      std::move(bytes), [&keys](RegFileVersion, RegFileKey&&) { return ++keys < 1000; }, error);
  return 0;
}
