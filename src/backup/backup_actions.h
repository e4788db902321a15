#pragma once

#include <string>
#include <string_view>

#include "changes/full_export.h"
#include "changes/reg_import.h"
#include "core/progress.h"
#include "platform/machine.h"

namespace corvane::backup {

// The Registry Backup window's texts.
inline constexpr std::string_view kWaitText = "Please wait until the backup operation is finished.";
inline constexpr std::string_view kSelectFirstText =
    "Please select the specific item for this operation!";
inline constexpr std::string_view kRestoreQuestion = "Would you like to restore the registry now?";
inline constexpr std::string_view kRestoredText = "The registry was restored successfully!";
inline constexpr std::string_view kBackupFailedText = "Creating registry backup was failed.";
inline constexpr std::string_view kRemoveQuestion =
    "Are you sure to remove this backup file now?\rThis operation is not reversible!";
inline constexpr std::string_view kRemoveFailedText =
    "The backup file cannot be deleted or does not exist!\rPlease make sure that the registry "
    "backup has not been modified or changed.";

// A full backup: "FullBackup\Backup_<stamp>.reg" beside the program, written
// by our own .reg writer. It is done when this returns; ok() only when the
// file is there with every byte written.
changes::FullExportResult MakeFullBackup(platform::Machine& machine, core::ProgressSink& progress);

struct RestoreOutcome {
  changes::RegImportResult import;
  bool ok = false;  // everything of the file is in the registry; the restore was recorded
  std::string message;
};

// Imports the backup file and reads it back. Only a complete restore is
// recorded in the restore log and reported with kRestoredText; otherwise the
// message says what is missing.
RestoreOutcome RestoreBackup(platform::Machine& machine, std::string_view file,
                             core::ProgressSink& progress);

enum class RemoveOutcome { Removed, Missing, Failed };

// Deletes the backup file. A file that is gone already is left at that. Its
// restore log entry stays.
RemoveOutcome RemoveBackup(platform::FileSystem& files, std::string_view file);

}  // namespace corvane::backup
