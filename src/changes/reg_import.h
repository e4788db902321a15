#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/progress.h"
#include "platform/machine.h"

namespace corvane::changes {

// What importing a .reg file did, told by the outcomes of its changes and by
// reading the registry back.
struct RegImportResult {
  bool read = false;  // the file was parsed whole
  std::string error;  // why it was not
  uint64_t keys = 0;  // keys named by the file
  uint64_t values = 0;
  uint64_t missing_keys = 0;  // not as the file says after the import
  uint64_t missing_values = 0;
  uint64_t failed_changes = 0;  // changes refused or failed
  std::string first_failure;    // "<change>: <outcome text>" of the first of them
  bool complete() const { return read && missing_keys == 0 && missing_values == 0; }
};

// Merges a .reg file into the registry as the Registry Editor's silent import
// does (keys created, values written, "[-key]" trees and "name"=- values
// deleted), each as a change step (perform_change.h), so its refusals and
// outcomes are those of every other change; then reads every key and value of
// the file back and counts what is not in place. A change that is refused or
// fails is passed over; the read-back finds it. A root or hive is never
// deleted. A file that does not parse changes nothing.
RegImportResult ImportRegFile(platform::Machine& machine, const std::vector<uint8_t>& bytes,
                              core::ProgressSink& progress);

}  // namespace corvane::changes
