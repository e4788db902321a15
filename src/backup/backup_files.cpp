#include "backup/backup_files.h"

#include <algorithm>

#include "app/program_files.h"
#include "app/shared_functions.h"
#include "core/text.h"
#include "platform/ini_files.h"

namespace corvane::backup {
namespace {

bool EndsWithReg(std::string_view name) {
  return name.size() >= 4 && core::SameText(name.substr(name.size() - 4), ".reg");
}

void AddFolder(platform::Machine& machine, const formats::IniFile& log, std::string_view name,
               bool repair, std::vector<TBackupData>& list) {
  const std::string folder =
      platform::IncludeTrailingBackslash(app::BesideProgram(machine.system, name));
  std::vector<platform::DirEntry> files;
  machine.files.ForEachEntry(folder, [&](const platform::DirEntry& e) {
    if (!e.is_directory() && EndsWithReg(e.name)) files.push_back(e);
    return true;
  });
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return core::LowerCase(a.name) < core::LowerCase(b.name);
  });
  for (const auto& e : files) {
    TBackupData d;
    d.Created = e.write_time;
    d.DateText = app::LongDateText(e.write_time);
    d.FilePath = folder + e.name;
    d.Folder = folder;
    d.Size = e.size;
    d.SizeText = app::FormatSize(e.size & 0xFFFFFFFFu);
    d.TypeText = repair ? changes::BackupToolName(e.name) : "Full Backup";
    const std::string key = RestoreLogKey(e.name);
    if (log.ValueExists(kRestoreLogSection, key)) {
      d.Restored = log.ReadDateTime(kRestoreLogSection, key, core::DateTime{});
      d.WasRestored = d.Restored.ToSerial() > 0;
    }
    list.push_back(std::move(d));
  }
}

}  // namespace

std::string RestoreLogKey(std::string_view file_name) {
  std::string key(file_name);
  for (size_t at; (at = core::LowerCase(key).find(".reg")) != std::string::npos;) key.erase(at, 4);
  return key;
}

std::vector<TBackupData> LoadBackupList(platform::Machine& machine) {
  const auto log =
      platform::LoadIniFile(machine.files, app::BesideProgram(machine.system, kRestoreLogFile));
  std::vector<TBackupData> list;
  AddFolder(machine, log, changes::kRepairBackupFolder, true, list);
  AddFolder(machine, log, changes::kFullBackupFolder, false, list);
  return list;
}

platform::Status RecordRestore(platform::Machine& machine, std::string_view file) {
  const std::string path = app::BesideProgram(machine.system, kRestoreLogFile);
  platform::Status read;
  auto log = platform::LoadIniFile(machine.files, path, &read);
  // A log there that could not be read is not written over.
  if (!read.ok() && !read.not_found()) return read;
  log.WriteDateTime(kRestoreLogSection, RestoreLogKey(platform::ExtractFileName(file)),
                    machine.clock.Now());
  return platform::SaveIniFile(machine.files, path, log);
}

}  // namespace corvane::backup
