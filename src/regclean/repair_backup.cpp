#include "regclean/repair_backup.h"

#include "app/shared_functions.h"
#include "changes/capture.h"
#include "changes/outcome_text.h"
#include "platform/staged_file.h"
#include "regclean/program_files.h"

namespace corvane::regclean {

formats::RegFileVersion RegFileVersionFor(platform::SystemInfo& system) {
  return app::DetectPlatform(system) == static_cast<int>(platform::PlatformFamily::Windows9x)
             ? formats::RegFileVersion::Regedit4
             : formats::RegFileVersion::Regedit5;
}

bool RegFileBytes(platform::SystemInfo& system, const std::vector<formats::RegFileKey>& keys,
                  std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  formats::RegWriter writer(RegFileVersionFor(system), [&bytes](const uint8_t* data, size_t size) {
    bytes.insert(bytes.end(), data, data + size);
  });
  formats::WriteRegKeys(writer, keys);
  writer.Finish();
  if (writer.ok()) return true;
  error = "the backup cannot hold it: " + writer.error();
  return false;
}

std::string FreeBackupName(platform::FileSystem& fs, std::string_view folder,
                           std::string_view prefix, std::string_view stamp,
                           std::string_view extension) {
  const std::string base = std::string(prefix) + std::string(stamp);
  std::string path = platform::JoinPath(folder, base + std::string(extension));
  for (int n = 2; fs.Exists(path); ++n)
    path = platform::JoinPath(folder, base + "_" + std::to_string(n) + std::string(extension));
  return path;
}

platform::Status EnsureFolder(platform::FileSystem& fs, std::string_view folder) {
  if (fs.DirectoryExists(folder)) return platform::Status::Ok();
  return fs.CreateDirectory(folder);
}

RepairBackupResult WriteRepairBackup(platform::Machine& machine, std::vector<PlannedRepair>& plan) {
  RepairBackupResult result;
  const std::string folder = BesideProgram(machine.system, kRepairBackupFolder);
  result.folder = platform::IncludeTrailingBackslash(folder);

  std::vector<uint8_t> bytes;
  formats::RegWriter writer(
      RegFileVersionFor(machine.system),
      [&bytes](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); });
  bool any = false;
  for (auto& p : plan) {
    std::vector<formats::RegFileKey> keys;
    if (!changes::CollectRemovedData(machine.registry, p.step, keys, p.backup_problem)) continue;
    // A backup without it could not undo that repair, so it is not made.
    if (formats::HasNulName(keys)) {
      p.backup_problem = "a name with a NUL character cannot be written";
      continue;
    }
    formats::WriteRegKeys(writer, keys);
    any = any || !keys.empty();
  }
  writer.Finish();
  if (!any) return result;
  return WriteBackupFile(machine, "_", bytes);
}

RepairBackupResult WriteBackupFile(platform::Machine& machine, std::string_view prefix,
                                   const std::vector<uint8_t>& bytes) {
  RepairBackupResult result;
  const std::string folder = BesideProgram(machine.system, kRepairBackupFolder);
  result.folder = platform::IncludeTrailingBackslash(folder);
  if (auto status = EnsureFolder(machine.files, folder); !status.ok()) {
    result.ok = false;
    result.error =
        "the folder " + folder + " could not be created (" + changes::ErrorText(status) + ")";
    return result;
  }
  const std::string file =
      FreeBackupName(machine.files, folder, prefix, machine.clock.Now().ToFileStamp());
  // Written aside and renamed into place: a cut-off backup is no undo, and
  // must never show under a backup's name or take the place of another.
  if (const auto status = platform::WriteNewFile(machine.files, file, bytes); !status.ok()) {
    result.ok = false;
    result.error =
        "the backup file " + file + " could not be written (" + changes::ErrorText(status) + ")";
    return result;
  }
  result.file = file;
  return result;
}

std::string BackupInfoMessage(std::string_view folder) {
  return "The registry was successfully backed up at the folder:\r" + std::string(folder) +
         "\r\rYou can use the utilities in Registry Backup to restore the registry to a previous "
         "state.\rPress OK button to fix the faults now!";
}

}  // namespace corvane::regclean
