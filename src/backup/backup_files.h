#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "platform/machine.h"

namespace corvane::backup {

// One listed backup file, as the Registry Backup window shows it.
struct TBackupData {
  std::string DateText;  // Created in the long date form
  std::string FilePath;  // Folder + file name
  std::string Folder;    // ends in a backslash
  core::DateTime Created;
  uint64_t Size = 0;  // bytes
  std::string SizeText;
  std::string TypeText;  // "Repair Backup", "Full Backup" or the tool that wrote it
  core::DateTime Restored;
  bool WasRestored = false;  // Restored holds the time of the last restore
};

inline constexpr std::string_view kRestoreLogFile = "AlreadyRestore.ini";
inline constexpr std::string_view kRestoreLogSection = "Already Restore";

// The key of a backup in the restore log: its file name with ".reg" removed.
std::string RestoreLogKey(std::string_view file_name);

// Every "*.reg" of "RepairBackup", then of "FullBackup", both beside the
// program; a missing folder adds nothing. Within a folder the files come in
// name order, as NTFS lists them. The process's current directory is not used
// or changed.
std::vector<TBackupData> LoadBackupList(platform::Machine& machine);

// Records now as the time of the last restore from file (in the restore log).
platform::Status RecordRestore(platform::Machine& machine, std::string_view file);

}  // namespace corvane::backup
