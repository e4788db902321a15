#include "changes/reg_backup.h"

#include "changes/outcome_text.h"
#include "platform/staged_file.h"

namespace corvane::changes {
namespace {

// Which tool wrote a repair backup, by the start of its file name. Each tool
// that keeps its undo files in "RepairBackup" has its row here.
struct BackupOrigin {
  std::string_view prefix;
  std::string_view tool;
};
constexpr BackupOrigin kBackupOrigins[] = {
    {kRepairBackupPrefix, "Repair Backup"},         {kUninstallBackupPrefix, "Uninstall Manager"},
    {kBrowserRepairBackupPrefix, "Browser Repair"}, {kErrorFixBackupPrefix, "Error Fix"},
    {kActiveXBackupPrefix, "Block ActiveX"},        {kJunkBackupPrefix, "Junk Remover"},
    {kSystemRestoreBackupPrefix, "System Restore"}, {kWebLinkBackupPrefix, "Web Links"},
};

}  // namespace

std::string BackupToolName(std::string_view file_name) {
  for (const auto& origin : kBackupOrigins)
    if (file_name.substr(0, origin.prefix.size()) == origin.prefix) return std::string(origin.tool);
  return "Repair Backup";
}

std::string ProgramFolder(platform::SystemInfo& system, std::string_view name) {
  return platform::JoinPath(system.ProgramDirectory(), name);
}

formats::RegFileVersion RegFileVersionFor(platform::SystemInfo& system) {
  return system.Platform() == platform::PlatformFamily::Windows9x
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

BackupFileResult WriteBackupFile(platform::Machine& machine, const BackupPlace& place,
                                 const std::vector<uint8_t>& bytes) {
  BackupFileResult result;
  const std::string folder = ProgramFolder(machine.system, place.folder);
  result.folder = platform::IncludeTrailingBackslash(folder);
  if (auto status = EnsureFolder(machine.files, folder); !status.ok()) {
    result.ok = false;
    result.error = "the folder " + folder + " could not be created (" + ErrorText(status) + ")";
    return result;
  }
  const std::string stamp = machine.clock.Now().ToFileStamp() + std::string(place.suffix);
  const std::string file = FreeBackupName(machine.files, folder, place.prefix, stamp);
  // Written aside and renamed into place: a cut-off backup is no undo, and
  // must never show under a backup's name or take the place of another.
  if (const auto status = platform::WriteNewFile(machine.files, file, bytes); !status.ok()) {
    result.ok = false;
    result.error = "the backup file " + file + " could not be written (" + ErrorText(status) + ")";
    return result;
  }
  result.file = file;
  return result;
}

}  // namespace corvane::changes
