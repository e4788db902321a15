#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "changes/change_step.h"
#include "core/date_time.h"
#include "core/reg_value.h"
#include "platform/machine.h"

namespace corvane::utilities {

// Where Internet Explorer keeps the add-ons this tool lists.
inline constexpr std::string_view kMenuExtPath = "Software\\Microsoft\\Internet Explorer\\MenuExt";
inline constexpr std::string_view kToolbarPath = "SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
inline constexpr std::string_view kUserExplorerBarsPath =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars";
inline constexpr std::string_view kMachineExplorerBarsPath =
    "SOFTWARE\\Microsoft\\Internet Explorer\\Explorer Bars";

inline constexpr std::string_view kIeBackupFolder = "IEBackUp";

// The window's texts.
inline constexpr std::string_view kSelectBackupText = "Please select one backup file!";
inline constexpr std::string_view kSelectBackupTitle = "Warning";
inline constexpr std::string_view kRemoveBackupFailedText = "Fail to remove backup files!";
inline constexpr std::string_view kRemoveBackupFailedTitle = "warning!";

// Repair actions of the rows: what a removal deletes.
inline constexpr app::RepairKind kActionMenuExtension = app::RepairKind::IeMenuExtension;
inline constexpr app::RepairKind kActionToolbar = app::RepairKind::IeToolbar;
inline constexpr app::RepairKind kActionExplorerBar = app::RepairKind::IeExplorerBar;

struct IePluginCategories {
  bool menu_extensions = true;
  bool toolbars = true;
  bool explorer_bars = true;
};

// The add-ons of the checked categories: menu extensions, then toolbars,
// then explorer bars (the user's before the machine's). A category key that
// does not open adds nothing.
app::ProblemRecords LoadIePlugins(platform::Registry& registry,
                                  const IePluginCategories& categories);

// The name shown for a toolbar value that is not a string: a DWORD as
// "0x%8.8x(%d)", binary data as lower-case hex bytes separated by spaces;
// "" for other types.
std::string ToolbarValueText(const core::RawValue& value);

// The default value of HKEY_CLASSES_ROOT\CLSID\<class id>; "" when that key
// does not open.
std::string ClassName(platform::Registry& registry, std::string_view class_id);

// A row's sub-items in list order: name, registry entry, then hidden the
// value or key the removal deletes, the name again and the repair action.
std::array<std::string, 5> IePluginRowTexts(const app::ProblemRecord& record);

// The change that removes one add-on. Refused for a record this tool did
// not make (an unknown action or root).
changes::ChangeStep IePluginRemovalStep(const app::ProblemRecord& record);

struct IeRemovedItem {
  std::string name;
  changes::ChangeOutcome outcome;
};

struct IeRemoveResult {
  bool backup_written = false;  // false with error: nothing was removed
  std::string backup_file;      // "" when there was nothing left to save
  std::string error;
  std::vector<IeRemovedItem> items;  // one per record, in order
  bool all_removed() const;
};

// Saves everything the removals delete (every value of each add-on's key
// and, for a removed key, its whole subtree; for a toolbar every value of
// the toolbar key) to "IEBackUp\Backup_<stamp>_IE.reg", then removes the
// add-ons. Nothing is removed unless the backup was written whole; an add-on
// whose data cannot be read for it is left in place.
IeRemoveResult RemoveIePlugins(platform::Machine& machine,
                               const std::vector<app::ProblemRecord>& records);

// The message after a removal; "" when every add-on went.
std::string IeRemoveMessage(const IeRemoveResult& result);

// One file of the restore page.
struct IeBackupRow {
  std::string time_text;  // "Backup Time"
  std::string file;       // "Backup File Name": folder + file name
  core::DateTime time;
};

// The "*.reg" files of "IEBackUp" beside the program, in name order.
std::vector<IeBackupRow> LoadIeBackups(platform::Machine& machine);

// Deletes a backup file; a file that is gone already counts as deleted.
bool DeleteIeBackup(platform::FileSystem& files, std::string_view file);

// What an import did, told by reading the registry back.
struct IeImportCheck {
  bool read = false;  // the file was parsed whole
  std::string error;
  uint64_t missing_keys = 0;
  uint64_t missing_values = 0;
};
// Imports .reg bytes into the registry and reads them back.
using IeImporter = std::function<IeImportCheck(const std::vector<uint8_t>& bytes)>;

struct IeRestoreResult {
  bool ok = false;  // everything of the file is in the registry
  std::string message;
};

// Imports a backup file and says whether everything of it is in place.
IeRestoreResult RestoreIeBackup(platform::FileSystem& files, std::string_view file,
                                const IeImporter& import);

}  // namespace corvane::utilities
