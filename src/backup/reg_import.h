#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/progress.h"
#include "platform/registry.h"

namespace corvane::backup {

// What importing a .reg file did, told by reading the registry back.
struct RegImportResult {
  bool read = false;  // the file was parsed whole
  std::string error;  // why it was not
  uint64_t keys = 0;  // keys named by the file
  uint64_t values = 0;
  uint64_t missing_keys = 0;  // not as the file says after the import
  uint64_t missing_values = 0;
  bool complete() const { return read && missing_keys == 0 && missing_values == 0; }
};

// Merges a .reg file into the registry as the Registry Editor's silent import
// does (keys created, values written, "[-key]" trees and "name"=- values
// deleted), then reads every key and value of the file back and counts what
// is not in place. A change the registry refuses is passed over; the read-back
// finds it. The roots themselves are never deleted. A file that does not parse
// changes nothing.
RegImportResult ImportRegFile(platform::Registry& registry, const std::vector<uint8_t>& bytes,
                              core::ProgressSink& progress);

}  // namespace corvane::backup
