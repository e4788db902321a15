#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "changes/change_step.h"
#include "formats/reg_file.h"
#include "platform/machine.h"

namespace corvane::utilities {

// File name starts of the repair tools' backups in "RepairBackup".
inline constexpr std::string_view kBrowserRepairBackupPrefix = "BrowserRepair_";
inline constexpr std::string_view kErrorFixBackupPrefix = "ErrorFix_";

// The registry as it is now under everything the steps will touch, as .reg
// keys: values that exist with their type and data, values a step would add
// as "name"=-, the topmost key a step would create as [-KEY], and the whole
// subtree of a key a step deletes. A value touched by several steps is kept
// once, as it is before the first of them. False with reason when some of it
// exists but cannot be read: then nothing may be changed.
bool CollectFixBackup(platform::Registry& registry, std::span<const changes::ChangeStep> steps,
                      std::vector<formats::RegFileKey>& keys, std::string& reason);

struct FixBackupResult {
  bool ok = true;     // false: the backup is not complete, so nothing may be changed
  std::string file;   // the written file; "" when the steps touch nothing that exists
  std::string error;  // why not ok
};

// Writes one "RepairBackup\<prefix>yyyymmdd_hhnnss.reg" holding the keys
// above, so that importing it (the Registry Backup window's restore) puts the
// registry back exactly as it was before the steps ran.
FixBackupResult WriteFixBackup(platform::Machine& machine, std::string_view prefix,
                               std::span<const changes::ChangeStep> steps);

}  // namespace corvane::utilities
