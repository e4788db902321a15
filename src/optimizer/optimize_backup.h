#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "changes/change_step.h"
#include "core/reg_value.h"
#include "platform/machine.h"

namespace corvane::optimizer {

// An optimizer backup is "RepairBackup\speedRestore<yyyymmdd_hhnnss>.ini"
// beside the program: one section per applied tweak. Besides the saved
// fields F1..F4 that older runs wrote, a run records in each section what it
// will change, so that a restore gives back exactly that:
//   Undo=exact            the section holds such records
//   Was<k>=<type>:<hex>   the value the row's k-th change overwrites: its raw
//                         type number and its bytes (REG_DWORD 5 is "4:05000000")
//   Was<k>=absent         the value did not exist (the restore deletes it again)
//   Created<k>=<path>     the key did not exist either; <path> is the deepest
//                         key above it that did ("" for the root), so the
//                         restore removes the keys the change created
// and in the section "Service States" each service's start type and whether
// it ran, as "<service>=<start type>,running" or "...,stopped".
inline constexpr std::string_view kBackupPrefix = "speedRestore";
inline constexpr std::string_view kExactMarker = "Undo";
inline constexpr std::string_view kServiceSection = "Service States";

// "RepairBackup" beside the program.
std::string BackupFolder(platform::SystemInfo& system);

// The path of a new backup taken at stamp: speedRestore<stamp>.ini, or with
// "_2", "_3" ... when a file of that name exists already (two runs within
// one second must not share a file).
std::string NewBackupPath(platform::FileSystem& files, std::string_view folder,
                          std::string_view stamp);

// Whether the backup list shows a file of this name: it contains "speed" in
// any letter case.
bool IsListedBackupName(std::string_view name);

struct BackupListRow {
  std::string name;  // the file name
  std::string path;  // the folder and the file name
};
// The "*.ini" files of the backup folder that IsListedBackupName accepts, in
// the order the file system lists them; folders are left out.
std::vector<BackupListRow> ListBackups(platform::Machine& machine);

// Deletes a backup file (the Reset page's Delete).
changes::ChangeOutcome DeleteBackup(platform::Machine& machine, std::string_view path);
// What the Reset page tells when that failed.
std::string DeleteFailedMessage(std::string_view name, const changes::ChangeOutcome& outcome);

// A value as Was<k> records it, and back. Parse gives nullopt for text that
// is no record; an inner nullopt is an absent value.
std::string ValueRecord(const std::optional<core::RawValue>& value);
std::optional<std::optional<core::RawValue>> ParseValueRecord(std::string_view text);

}  // namespace corvane::optimizer
