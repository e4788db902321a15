#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/reg_file.h"
#include "platform/machine.h"
#include "regclean/repair_plan.h"

namespace corvane::regclean {

struct RepairBackupResult {
  bool ok = true;      // false: the backup could not be written, so nothing may be repaired
  std::string file;    // the written file; empty when there was nothing to save
  std::string folder;  // "RepairBackup" beside the program, with a trailing backslash
  std::string error;
};

// Writes "RepairBackup\_yyyymmdd_hhnnss.reg" holding everything the planned
// steps remove, so that importing it gives the registry back exactly. A
// problem whose data cannot be read, or whose key or value name holds a NUL
// character (which a .reg file cannot carry), gets its backup_problem set
// instead. The
// file is written only when it holds more than the header line, and its
// writing is checked.
RepairBackupResult WriteRepairBackup(platform::Machine& machine, std::vector<PlannedRepair>& plan);

// Writes bytes of a .reg file as "RepairBackup\<prefix>yyyymmdd_hhnnss.reg",
// where the Registry Backup window lists it. The file is written under a
// temporary name, flushed and only then renamed to a name nothing has yet, so
// ok means the whole file is there; a failure leaves no file under a
// backup's name and error names the cause (disk full, access denied ...).
RepairBackupResult WriteBackupFile(platform::Machine& machine, std::string_view prefix,
                                   const std::vector<uint8_t>& bytes);

// "REGEDIT4" files for the Windows 95/98/Me family, version 5 (UTF-16) otherwise.
formats::RegFileVersion RegFileVersionFor(platform::SystemInfo& system);

// The keys as a whole .reg file in this system's Registry Editor format;
// false with the reason when the file cannot hold them (a name with a NUL).
bool RegFileBytes(platform::SystemInfo& system, const std::vector<formats::RegFileKey>& keys,
                  std::vector<uint8_t>& bytes, std::string& error);

// A file in folder named prefix + stamp + extension that does not exist yet
// (a second backup within the same second gets "_2" and so on).
std::string FreeBackupName(platform::FileSystem& fs, std::string_view folder,
                           std::string_view prefix, std::string_view stamp,
                           std::string_view extension = ".reg");

// Creates the folder when it is missing.
platform::Status EnsureFolder(platform::FileSystem& fs, std::string_view folder);

// The information box shown after the backup.
std::string BackupInfoMessage(std::string_view folder);

}  // namespace corvane::regclean
