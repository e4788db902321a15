/*
 * Turns Internet Explorer's add-on registrations into problem records and removes them with a
 * backup first. LoadIePlugins walks the category keys through the Add helpers, and each helper
 * leaves fields in a record that IePluginRemovalStep later reads back to rebuild the exact key or
 * value to delete. RemoveIePlugins runs those steps through changes::PerformWithBackup, with
 * CollectRemoval deciding what the .reg backup holds. The restore side lists the .reg files of the
 * backup folder, deletes them, or hands their bytes to an IeImporter and judges the result by what
 * it reports as missing.
 */
#include "utilities/ie_plugins.h"

#include <algorithm>
#include <cstdio>

#include "app/program_files.h"
#include "changes/backup_run.h"
#include "changes/capture.h"
#include "core/text.h"
#include "formats/reg_file.h"
#include "platform/staged_file.h"

namespace corvane::utilities {
namespace {

using core::RootKey;

// Joins the root's name and a path with one backslash; IePluginRemovalStep compares against this
// same form, so both sides must build it identically.
std::string FullPath(RootKey root, std::string_view path) {
  return std::string(core::RootKeyName(root)) + "\\" + std::string(path);
}

// One record per subkey of the user's MenuExt key. ValueData keeps the category path with a
// trailing backslash and AuxText the subkey name, which is the pair the removal step rejoins.
void AddMenuExtensions(platform::Registry& registry, app::ProblemRecords& list) {
  auto key = registry.OpenRead(RootKey::CurrentUser, kMenuExtPath);
  if (!key) return;
  for (const std::string& name : key->SubkeyNames()) {
    auto& c = list.Items(list.Add()).Content;
    c.KeyPath = FullPath(RootKey::CurrentUser, std::string(kMenuExtPath) + "\\" + name);
    c.ValueData = std::string(kMenuExtPath) + "\\";
    c.AuxText = name;
    c.RepairAction = kActionMenuExtension;
  }
}

// One record per value of the machine's Toolbar key. All of them share that key as KeyPath and
// differ only in ValueData, the value name.
void AddToolbars(platform::Registry& registry, app::ProblemRecords& list) {
  auto key = registry.OpenRead(RootKey::LocalMachine, kToolbarPath);
  if (!key) return;
  for (const std::string& name : key->ValueNames()) {
    auto& c = list.Items(list.Add()).Content;
    c.KeyPath = FullPath(RootKey::LocalMachine, kToolbarPath);
    c.KeyName = "Toolbar";
    c.ValueData = name;
    c.RepairAction = kActionToolbar;
    const auto value = key->Read(name);
    // A value that cannot be read still keeps its record, only with an empty AuxText.
    if (!value) continue;
    const auto type = value->data_type();
    if (type == core::DataType::String || type == core::DataType::ExpandString) {
      c.AuxText = value->AsString();
      // An empty string falls back to the class name, treating the value name as a class id.
      if (c.AuxText.empty()) c.AuxText = ClassName(registry, name);
    } else {
      c.AuxText = ToolbarValueText(*value);
    }
  }
}

// One record per subkey. KeyName carries the subkey name, so ValueData stays empty and the row
// shows KeyName instead. AuxText is "" when no CLSID key of that name opens.
void AddExplorerBars(platform::Registry& registry, RootKey root, std::string_view path,
                     app::ProblemRecords& list) {
  auto key = registry.OpenRead(root, path);
  if (!key) return;
  for (const std::string& name : key->SubkeyNames()) {
    auto& c = list.Items(list.Add()).Content;
    c.KeyPath = FullPath(root, std::string(path) + "\\" + name);
    c.KeyName = name;
    c.AuxText = ClassName(registry, name);
    c.RepairAction = kActionExplorerBar;
  }
}

// Root and path of a record's KeyPath.
bool SplitKeyPath(std::string_view key_path, RootKey& root, std::string& path) {
  // Splits at the first backslash only. For example, "<root name>\Software\X" gives that root and
  // "Software\X". It returns false when there is no backslash or the prefix names no known root.
  const size_t slash = key_path.find('\\');
  if (slash == std::string_view::npos) return false;
  const auto parsed = core::RootKeyFromName(key_path.substr(0, slash));
  if (!parsed) return false;
  root = *parsed;
  path = std::string(key_path.substr(slash + 1));
  return true;
}

// Every value of a key, as one .reg key; false with reason when the key
// holds a value that cannot be read.
bool CollectKeyValues(platform::Registry& registry, RootKey root, std::string_view path,
                      formats::RegFileKey& out, std::string& reason) {
  auto key = registry.OpenRead(root, path);
  // A key that does not open is not an error. It leaves out.path empty, which CollectRemoval takes
  // as nothing to save.
  if (!key) return true;
  out.root = root;
  out.path = std::string(path);
  const auto names = key->ValueNames();
  // A single unreadable value fails the whole key, so the backup never holds a partial copy of it.
  for (const std::string& name : names) {
    auto value = key->Read(name);
    if (!value) {
      reason = "the value \"" + name + "\" of " + FullPath(root, path) + " could not be read";
      return false;
    }
    out.values.push_back({.name = name, .value = std::move(*value)});
  }
  return true;
}

// The backup of a removal: everything it deletes and, for a toolbar, every
// value of the toolbar key (so the file shows every toolbar registered at
// the time; the run keeps that key once).
bool CollectRemoval(platform::Registry& registry, const changes::ChangeStep& step,
                    std::vector<formats::RegFileKey>& keys, std::string& reason) {
  // A toolbar removal deletes one value, yet the whole Toolbar key is saved. All other kinds go to
  // the shared collector.
  if (step.kind == changes::ChangeKind::DeleteValue) {
    formats::RegFileKey key;
    if (!CollectKeyValues(registry, step.root, step.path, key, reason)) return false;
    if (!key.path.empty()) keys.push_back(std::move(key));
    return true;
  }
  if (changes::CollectRemovedData(registry, step, keys, reason)) return true;
  reason = "its data could not be saved first: " + reason;
  return false;
}

}  // namespace

std::string ClassName(platform::Registry& registry, std::string_view class_id) {
  auto key = registry.OpenRead(RootKey::ClassesRoot, "CLSID\\" + std::string(class_id));
  if (!key) return {};
  // The "" name reads the key's default value; an unreadable default also yields "".
  return key->ReadString("").value_or("");
}

std::string ToolbarValueText(const core::RawValue& value) {
  char buffer[40];
  switch (value.data_type()) {
    case core::DataType::Integer: {
      const uint32_t n = value.AsDword();
      // The same 32 bits are printed as hex and as signed decimal; 0xFFFFFFFF gives
      // "0xffffffff(-1)".
      std::snprintf(buffer, sizeof buffer, "0x%8.8x(%d)", n, static_cast<int32_t>(n));
      return buffer;
    }
    case core::DataType::Binary: {
      std::string text;
      for (size_t i = 0; i < value.data.size(); ++i) {
        // Only bytes after the first get a leading space, so the bytes {0x01, 0xab} give "01 ab".
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%2.2x" : " %2.2x", value.data[i]);
        text += buffer;
      }
      return text;
    }
    default:
      return {};
  }
}

app::ProblemRecords LoadIePlugins(platform::Registry& registry,
                                  const IePluginCategories& categories) {
  app::ProblemRecords list;
  if (categories.menu_extensions) AddMenuExtensions(registry, list);
  if (categories.toolbars) AddToolbars(registry, list);
  if (categories.explorer_bars) {
    // The user's explorer bars come before the machine's.
    AddExplorerBars(registry, RootKey::CurrentUser, kUserExplorerBarsPath, list);
    AddExplorerBars(registry, RootKey::LocalMachine, kMachineExplorerBarsPath, list);
  }
  return list;
}

std::array<std::string, 5> IePluginRowTexts(const app::ProblemRecord& record) {
  // The third column falls back to KeyName only for records without ValueData, which here means
  // explorer bars.
  return {record.AuxText, record.KeyPath,
          record.ValueData.empty() ? record.KeyName : record.ValueData, record.AuxText,
          std::string(app::RepairKindText(record.RepairAction))};
}

changes::ChangeStep IePluginRemovalStep(const app::ProblemRecord& record) {
  // The step is named by the add-on's display name, or by its key when that name is empty.
  changes::ChangeStep step{.name = record.AuxText.empty() ? record.KeyPath : record.AuxText};
  std::string path;
  // The root always comes from KeyPath. The split path is used only by toolbars, while the other
  // kinds rebuild theirs from the category constant plus the stored name.
  if (!SplitKeyPath(record.KeyPath, step.root, path)) {
    step.refused = "the add-on's key " + record.KeyPath + " names no registry root";
    return step;
  }
  if (record.RepairAction == kActionMenuExtension) {
    step.kind = changes::ChangeKind::DeleteKeyTree;
    step.path = std::string(platform::TrimKeyPath(record.ValueData)) + "\\" + record.AuxText;
  } else if (record.RepairAction == kActionToolbar) {
    step.kind = changes::ChangeKind::DeleteValue;
    step.path = path;
    step.value_name = record.ValueData;
  } else if (record.RepairAction == kActionExplorerBar) {
    step.kind = changes::ChangeKind::DeleteKeyTree;
    const std::string_view bars =
        step.root == RootKey::CurrentUser ? kUserExplorerBarsPath : kMachineExplorerBarsPath;
    step.path = std::string(bars) + "\\" + record.KeyName;
  } else {
    step.refused =
        "\"" + std::string(app::RepairKindText(record.RepairAction)) + "\" is no add-on removal";
    return step;
  }
  // A record must name exactly one add-on below its category's key: an empty
  // name would take the whole category with it.
  if ((step.kind == changes::ChangeKind::DeleteKeyTree &&
       (step.path.back() == '\\' || record.KeyPath != FullPath(step.root, step.path))))
    step.refused = "the add-on's key " + record.KeyPath + " is not one this tool lists";
  // Refused steps stay in the list, so the results keep one entry per record, in order.
  return step;
}

bool IeRemoveResult::all_removed() const {
  // If the backup was not written this is false even with no items. With a written backup and no
  // items it is true.
  return backup_written && std::all_of(items.begin(), items.end(), [](const IeRemovedItem& i) {
           return i.outcome.succeeded();
         });
}

IeRemoveResult RemoveIePlugins(platform::Machine& machine,
                               const std::vector<app::ProblemRecord>& records) {
  IeRemoveResult result;
  std::vector<changes::ChangeStep> steps;
  // The steps are built in record order, and run.outcomes is read by the same index below.
  for (const auto& record : records) steps.push_back(IePluginRemovalStep(record));
  const changes::BackupOptions options{
      .place =
          changes::BackupPlace{.prefix = "Backup_", .folder = kIeBackupFolder, .suffix = "_IE"},
      .unsaved = changes::UnsavedStep::RefuseStep,
      .collect = CollectRemoval};
  // unsaved = RefuseStep together with CollectRemoval means a step whose data cannot be collected
  // is refused rather than run without a backup.
  const changes::BackedUpRun run = changes::PerformWithBackup(machine, options, steps);
  result.error = run.backup.error;
  // When the backup fails, the result carries only the error and has no items.
  if (!run.backup_ok()) return result;
  result.backup_file = run.backup.file;
  result.backup_written = true;
  for (size_t i = 0; i < steps.size(); ++i)
    result.items.push_back({steps[i].name, run.outcomes[i]});
  return result;
}

std::string IeRemoveMessage(const IeRemoveResult& result) {
  if (!result.backup_written)
    return "Nothing was removed, since the backup could not be written:\r" + result.error;
  std::string failed;
  // Each failure is put on its own line, separated by "\r", and carries the step name and the
  // outcome's text.
  for (const auto& item : result.items)
    if (!item.outcome.succeeded()) failed += "\r" + item.name + ": " + item.outcome.text;
  if (failed.empty()) return {};
  return "These add-ons could not be removed:" + failed;
}

std::vector<IeBackupRow> LoadIeBackups(platform::Machine& machine) {
  std::vector<IeBackupRow> rows;
  // The trailing backslash lets folder + e.name form the full path kept in each row.
  const std::string folder =
      platform::IncludeTrailingBackslash(app::BesideProgram(machine.system, kIeBackupFolder));
  machine.files.ForEachEntry(folder, [&](const platform::DirEntry& e) {
    const std::string ext = platform::ExtractFileExt(e.name);
    // The extension check ignores case and skips directories. The callback returns true for every
    // entry.
    if (!e.is_directory() && core::SameText(ext, ".reg"))
      rows.push_back({e.write_time.ToIsoText(), folder + e.name, e.write_time});
    return true;
  });
  // All files share one folder, so comparing the upper-cased paths orders them by file name
  // regardless of case.
  std::sort(rows.begin(), rows.end(), [](const IeBackupRow& a, const IeBackupRow& b) {
    return core::UpperCase(a.file) < core::UpperCase(b.file);
  });
  return rows;
}

bool DeleteIeBackup(platform::FileSystem& files, std::string_view file) {
  const auto status = files.DeleteFile(file);
  // A file that is already gone counts as deleted.
  return status.ok() || status.not_found();
}

IeRestoreResult RestoreIeBackup(platform::FileSystem& files, std::string_view file,
                                const IeImporter& import) {
  IeRestoreResult result;
  platform::Status read;
  // The read is capped at kReadLimitRegFile, and the same limit is passed to the failure text.
  const auto bytes = files.ReadFile(file, platform::kReadLimitRegFile, &read);
  if (!bytes) {
    result.message = "The backup file " + std::string(file) + " could not be read: it " +
                     platform::ReadFailureText(read, platform::kReadLimitRegFile) + ".";
    return result;
  }
  const IeImportCheck check = import(*bytes);
  if (!check.read) {
    result.message = "The backup file " + std::string(file) +
                     " is no registry file that can be imported:\r" + check.error;
    return result;
  }
  // A file that parsed whole still fails if any key or value is missing after the import; only
  // zero of both counts as restored.
  if (check.missing_keys || check.missing_values) {
    result.message =
        "The backup could not be restored completely: " + std::to_string(check.missing_keys) +
        " keys and " + std::to_string(check.missing_values) +
        " values are not in the registry as the file holds them.";
    return result;
  }
  result.ok = true;
  result.message = "The add-ons of the backup file were restored.";
  return result;
}

}  // namespace corvane::utilities
