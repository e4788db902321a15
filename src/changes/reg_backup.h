#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reg_file.h"
#include "platform/machine.h"

namespace corvane::changes {

// The folders beside the program that hold the registry backups: the undo
// files of every tool that changes the registry, and the whole-registry
// exports.
inline constexpr std::string_view kRepairBackupFolder = "RepairBackup";
inline constexpr std::string_view kFullBackupFolder = "FullBackup";

// The file name starts of the tools' backups in "RepairBackup".
inline constexpr std::string_view kRepairBackupPrefix = "_";  // the registry cleaner
inline constexpr std::string_view kUninstallBackupPrefix = "Uninstall_";
inline constexpr std::string_view kBrowserRepairBackupPrefix = "BrowserRepair_";
inline constexpr std::string_view kErrorFixBackupPrefix = "ErrorFix_";
inline constexpr std::string_view kActiveXBackupPrefix = "ActiveX_";
inline constexpr std::string_view kJunkBackupPrefix = "JunkRemover_";
inline constexpr std::string_view kSystemRestoreBackupPrefix = "SystemRestore_";
inline constexpr std::string_view kWebLinkBackupPrefix =
    "WebLink_";  // the program's own link opening

// The tool that wrote a file of "RepairBackup", by the start of its name, as
// the Registry Backup window shows it; "Repair Backup" for the registry
// cleaner's and any file no tool claims.
std::string BackupToolName(std::string_view file_name);

// A folder beside the program ("RepairBackup", "FullBackup" ...), no trailing backslash.
std::string ProgramFolder(platform::SystemInfo& system, std::string_view name);

// Where and under which name a backup is written: "<folder>\<prefix>
// yyyymmdd_hhnnss<suffix>.reg", the folder beside the program.
struct BackupPlace {
  std::string_view prefix;
  std::string_view folder = kRepairBackupFolder;
  std::string_view suffix = {};
};

struct BackupFileResult {
  bool ok = true;      // false: the backup could not be written, so nothing may be changed
  std::string file;    // the written file; empty when there was nothing to save
  std::string folder;  // the backup folder, with a trailing backslash
  std::string error;
};

// Writes bytes of a .reg file under a free name of the place. The file is
// written under a temporary name, flushed and only then renamed to a name
// nothing has yet, so ok means the whole file is there; a failure leaves no
// file under a backup's name and error names the cause (disk full, access
// denied ...).
BackupFileResult WriteBackupFile(platform::Machine& machine, const BackupPlace& place,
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

}  // namespace corvane::changes
