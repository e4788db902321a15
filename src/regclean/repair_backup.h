#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "changes/backup_run.h"
#include "platform/machine.h"
#include "regclean/repair_plan.h"

namespace corvane::regclean {

using RepairBackupResult = changes::BackupFileResult;

// Writes "RepairBackup\_yyyymmdd_hhnnss.reg" holding everything the planned
// steps remove, so that importing it gives the registry back exactly. A
// problem whose data cannot be read, or whose key or value name holds a NUL
// character (which a .reg file cannot carry), gets its backup_problem set
// instead. The file is written only when it holds more than the header line,
// and its writing is checked.
RepairBackupResult WriteRepairBackup(platform::Machine& machine, std::vector<PlannedRepair>& plan);

// The information box shown after the backup.
std::string BackupInfoMessage(std::string_view folder);

}  // namespace corvane::regclean
