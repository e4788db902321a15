// Fuzz entry point: the hive loader. It reads files, so each input goes to a
// scratch file first; every input reuses the same one, removed at exit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/hive_file.h"

namespace {

struct Scratch {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("corvane-hive-fuzz-" + std::to_string(getpid()));
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

const std::filesystem::path& ScratchFile() {
  static const Scratch scratch;
  return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane::platform::sim;
  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<HiveKey> keys;
  std::string error;
  ReadHiveFile(ScratchFile(), "fuzz", keys, error);
  return 0;
}
