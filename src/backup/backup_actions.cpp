#include "backup/backup_actions.h"

#include "backup/backup_files.h"

namespace corvane::backup {

changes::FullExportResult MakeFullBackup(platform::Machine& machine, core::ProgressSink& progress) {
  return changes::ExportFullRegistry(machine, changes::NewFullBackupFile(machine), progress);
}

RestoreOutcome RestoreBackup(platform::Machine& machine, std::string_view file,
                             core::ProgressSink& progress) {
  RestoreOutcome outcome;
  platform::Status read;
  const auto bytes = machine.files.ReadFile(file, platform::kReadLimitRegFile, &read);
  if (!bytes) {
    outcome.message = "The backup file " + std::string(file) + " cannot be read: it " +
                      platform::ReadFailureText(read, platform::kReadLimitRegFile) + ".";
    return outcome;
  }
  outcome.import = changes::ImportRegFile(machine, *bytes, progress);
  const changes::RegImportResult& r = outcome.import;
  if (!r.read) {
    outcome.message = "The backup file is damaged and was not restored (" + r.error + ").";
    return outcome;
  }
  if (!r.complete()) {
    outcome.message =
        "The registry was not restored completely: " + std::to_string(r.missing_keys) + " of " +
        std::to_string(r.keys) + " keys and " + std::to_string(r.missing_values) + " of " +
        std::to_string(r.values) + " values could not be written.";
    return outcome;
  }
  if (!RecordRestore(machine, file).ok()) {
    outcome.message =
        "The registry was restored, but the time of the restore could not be "
        "recorded in AlreadyRestore.ini.";
    return outcome;
  }
  outcome.ok = true;
  outcome.message = kRestoredText;
  return outcome;
}

RemoveOutcome RemoveBackup(platform::FileSystem& files, std::string_view file) {
  if (!files.FileExists(file)) return RemoveOutcome::Missing;
  return files.DeleteFile(file).ok() ? RemoveOutcome::Removed : RemoveOutcome::Failed;
}

}  // namespace corvane::backup
