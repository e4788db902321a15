// Fuzz entry point: the version file a web server hands us, with the file
// names and digests the updater acts on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/update_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane::formats;
  const UpdateIni ini = ParseUpdateIni(std::vector<uint8_t>(data, data + size));
  for (const UpdateFileEntry& entry : ini.files) {
    // A name the updater would save must be a plain one.
    if (entry.name_refusal.empty() &&
        (entry.file_name.empty() || entry.file_name.find_first_of("\\/:") != std::string::npos ||
         entry.file_name == "." || entry.file_name == ".."))
      std::abort();
    if (entry.sha256 && entry.sha256->size() != 64) std::abort();
  }
  return 0;
}
