/*
 * Finds, names, lists and deletes optimizer backup files, and writes and reads the Was<k> value
 * records inside them. ListBackups filters the backup folder's entries by extension, kind and
 * name. DeleteBackup goes through changes::PerformChange as a file deletion. ValueRecord and
 * ParseValueRecord turn a registry value into "type:hex" text and back, or into "absent".
 */
#include "optimizer/optimize_backup.h"

#include <charconv>

#include "app/program_files.h"
#include "changes/perform_change.h"
#include "changes/reg_backup.h"
#include "core/hex_text.h"
#include "core/text.h"

namespace corvane::optimizer {
namespace {

constexpr std::string_view kAbsent = "absent";

}  // namespace

std::string BackupFolder(platform::SystemInfo& system) {
  return app::BesideProgram(system, changes::kRepairBackupFolder);
}

std::string NewBackupPath(platform::FileSystem& files, std::string_view folder,
                          std::string_view stamp) {
  return changes::FreeBackupName(files, folder, kBackupPrefix, stamp, ".ini");
}

bool IsListedBackupName(std::string_view name) {
  return core::ContainsText(name, "speed");
}

std::vector<BackupListRow> ListBackups(platform::Machine& machine) {
  std::vector<BackupListRow> rows;
  const std::string folder = BackupFolder(machine.system);
  machine.files.ForEachEntry(folder, [&](const platform::DirEntry& entry) {
    const std::string_view name = entry.name;
    // Names shorter than four characters are skipped; otherwise the last four are compared with
    // ".ini" through SameText.
    const bool ini = name.size() >= 4 && core::SameText(name.substr(name.size() - 4), ".ini");
    // An entry must pass both the attribute test and is_directory() to count as a file.
    if (ini && entry.attributes != platform::kAttrDirectory && !entry.is_directory() &&
        IsListedBackupName(name))
      rows.push_back({entry.name, platform::JoinPath(folder, entry.name)});
    return true;
  });
  return rows;
}

changes::ChangeOutcome DeleteBackup(platform::Machine& machine, std::string_view path) {
  // The path serves both as the change's name and as the file to delete.
  return changes::PerformChange(machine, {.kind = changes::ChangeKind::DeleteFile,
                                          .name = std::string(path),
                                          .file = std::string(path)});
}

std::string DeleteFailedMessage(std::string_view name, const changes::ChangeOutcome& outcome) {
  // The "\r" puts the outcome's own text on its own line.
  return "The backup " + std::string(name) + " could not be deleted.\r" + outcome.text;
}

std::string ValueRecord(const std::optional<core::RawValue>& value) {
  if (!value) return std::string(kAbsent);
  return std::to_string(value->type) + ":" + core::HexBytes(value->data, "", true);
}

std::optional<std::optional<core::RawValue>> ParseValueRecord(std::string_view text) {
  // "absent" parses to a present record of an absent value, which is distinct from the outer
  // nullopt for text that is no record.
  if (text == kAbsent) return std::optional<core::RawValue>();
  const size_t colon = text.find(':');
  // A missing colon or an empty type number is no record.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  core::RawValue value;
  auto [end, ec] = std::from_chars(text.data(), text.data() + colon, value.type);
  // The digits must fill everything up to the colon, and a number out of range for the type also
  // fails. Example: "4x:00" is rejected.
  if (ec != std::errc() || end != text.data() + colon) return std::nullopt;
  const std::string_view hex = text.substr(colon + 1);
  // An odd number of hex digits is no record. "4:" parses as type 4 with no bytes.
  if (hex.size() % 2 != 0) return std::nullopt;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = core::HexDigit(hex[i]), lo = core::HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Example: "4:05000000" gives type 4 and the bytes 05 00 00 00.
    value.data.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return std::optional<core::RawValue>(std::move(value));
}

}  // namespace corvane::optimizer
