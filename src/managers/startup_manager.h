#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reg_value.h"
#include "formats/ini_file.h"
#include "managers/startup_lines.h"
#include "platform/machine.h"

namespace corvane::managers {

// Texts of the Startup Manager window.
inline constexpr std::string_view kStartupCaption = "Startup Manager";
inline constexpr std::string_view kStartupExplanation =
    "You can choose which applications are launched when you start the computer. Select the item "
    "(s) below within the Startup List tab and click a button to enable, disable or remove. In "
    "case that you wanted to recovery the item(s), select the specific item(s) within the Restore "
    "List tab, and then click the Restore Item button to restore.";
inline constexpr std::string_view kRemoveStartupQuestion =
    "Are you sure to remove this item from the Startup List?\rYou could view or recovery this item "
    "from the Restore List.";
inline constexpr std::string_view kStatusEnable = "Enable";
inline constexpr std::string_view kStatusDisable = "Disable";
inline constexpr std::string_view kTypeFolder = "Startup Folder";
inline constexpr std::string_view kTypeRegistry = "Registration";
inline constexpr std::string_view kTypeWinIni = "Win.ini";

enum class StartupKind {
  FolderEntry,       // a file or folder in a startup folder
  DisabledFile,      // a startup-folder file kept in "RepairBackup\del"
  RegistryValue,     // a value of a Run-type key
  DisabledRegistry,  // a line of startup.dat for a registry value
  WinIniEntry,       // an entry of win.ini's [Load] or [Run]
  DisabledWinIni,    // a line of startup.dat for a win.ini entry
};

// The version texts of a row's program file, shown as its detail rows.
struct StartupDetails {
  std::string type = "Registry";
  std::string location;
  std::string product_name;
  std::string company_name;
  std::string file_version;
  std::string file_description;
  std::string value_name;
  std::string file_path;
};

// One row of the startup list. Each row knows its own entry (key and value,
// file, or win.ini section), so an action never goes looking for it by name.
struct StartupRow {
  StartupKind kind = StartupKind::FolderEntry;
  std::string name;     // Name column
  std::string path;     // Path column
  bool enabled = true;  // shown as "Enable" or "Disable" (StatusText)
  std::string type;     // "Startup Folder", "Registration" or "Win.ini"
  // Registry rows: root name + "\" + key path; disabled rows: their whole line.
  std::string location;

  // Registry values: where they live (the key's path names its view: the
  // 32-bit programs' machine keys are under SOFTWARE\WOW6432Node).
  core::RootKey root = core::RootKey::LocalMachine;
  std::string key_path;
  core::RawValue value;
  std::string ini_section;                // win.ini rows: "Load" or "Run"
  std::string line;                       // disabled rows: their line of startup.dat or del.txt
  std::optional<StartupDetails> details;  // registry rows whose program file exists

  bool has_details_toggle() const {
    return kind == StartupKind::RegistryValue || kind == StartupKind::DisabledRegistry ||
           (kind == StartupKind::WinIniEntry && ini_section == "Load");
  }
};

// The Status column's text of a row.
inline std::string_view StatusText(const StartupRow& row) {
  return row.enabled ? kStatusEnable : kStatusDisable;
}

// The seven detail rows below an expanded registry row: caption and text.
std::vector<std::pair<std::string, std::string>> DetailRows(const StartupDetails& details);

// One row of the restore list.
struct RestoreRow {
  bool is_file = false;  // a del.txt line; otherwise a removestartup.dat line
  std::string name;      // value name, or the startup path
  std::string info;      // the data, or the copy path (with "|E" while disabled)
  std::string line;      // the whole line
};

// What an action did to one row.
struct StartupOutcome {
  std::string name;
  bool done = false;
  std::string text;  // what happened, for the command line
};

// The window's message after an action some rows of which were not done:
// one line per such row, "name: what happened"; "" when all were done.
std::string FailureMessage(const std::vector<StartupOutcome>& outcomes);

// The Startup Manager: the entries Windows starts at logon and the memory of
// the ones taken out ("RepairBackup" beside the program).
class StartupManager {
 public:
  // Makes the registry changes made so far last, or says why it could not.
  // A live machine's registry keeps each change as it is made, so it needs
  // none; a machine folder writes its registry file back.
  using SaveRegistry = std::function<platform::Status()>;

  // save_registry runs once an action has changed the registry and before
  // it retires a list line of the old state, so a failed save leaves the line.
  explicit StartupManager(platform::Machine& machine, SaveRegistry save_registry = {});

  // Makes sure "RepairBackup", "RepairBackup\del" and the three list files exist.
  platform::Status Prepare();

  // The startup list, read afresh: the common and user startup folders, the
  // Run-type keys (the machine's of both views on 64-bit Windows), win.ini's
  // [Load] and [Run], the disabled entries. Neither changes anything nor the
  // process's current directory.
  std::vector<StartupRow> List();
  std::vector<RestoreRow> RestoreList();

  // The actions of the four buttons, on the rows given, in order. Disable
  // passes over disabled rows, Enable over enabled ones.
  std::vector<StartupOutcome> Disable(const std::vector<StartupRow>& rows);
  std::vector<StartupOutcome> Enable(const std::vector<StartupRow>& rows);
  std::vector<StartupOutcome> Remove(const std::vector<StartupRow>& rows);
  std::vector<StartupOutcome> Restore(const std::vector<RestoreRow>& rows);

  // The Run-type keys listed, in order: root and path.
  struct RunKey {
    core::RootKey root;
    std::string path;
  };
  std::vector<RunKey> RunKeys();

  std::string backup_folder() const { return backup_folder_; }
  // The files the last list or action found but could not read (no regular
  // file, past the size of a list), one line each: "C:\...\startup.dat is
  // not a regular file ...". An action refuses to write over such a file.
  const std::vector<std::string>& problems() const { return problems_; }
  std::string WinIniPath();

 private:
  void AddFolderRows(const std::string& folder, std::vector<StartupRow>& rows);
  // The disabled startup-folder files of del.txt whose file is not back in
  // its folder.
  void AddDisabledFileRows(std::vector<StartupRow>& rows);
  void AddRegistryRows(const RunKey& key, std::vector<StartupRow>& rows);
  // The program file's facts; files and env are one listing's (answers kept).
  struct Lookup;
  std::optional<StartupDetails> DetailsFor(Lookup& lookup, const std::string& location,
                                           const std::string& value_name,
                                           const std::string& command);
  platform::RegView View();
  std::string FilePath(std::string_view name) const;
  std::string CopyPathFor(const std::string& startup_path, const std::vector<std::string>& lines);

  // Takes one entry out of its place; true (with line set) when it is gone.
  bool TakeOutFile(const StartupRow& row, bool disabled, std::vector<std::string>& file_lines,
                   StartupOutcome& out);
  // A value or win.ini entry: its line is written to the list file first and
  // taken back when the entry cannot be taken out, so nothing is ever lost.
  bool TakeOutEntry(const StartupRow& row, const std::string& list_path,
                    std::vector<std::string>& lines, StartupOutcome& out);
  bool TakeOutValue(const StartupRow& row, StartupOutcome& out);
  bool TakeOutWinIni(const StartupRow& row, StartupOutcome& out);
  // Puts an entry of a startup.dat / removestartup.dat line back.
  bool PutBack(const EntryLine& entry, StartupOutcome& out);
  bool PutBackFile(const FileLine& entry, StartupOutcome& out);

  // The list file's lines and win.ini, each read noting in problems_ what
  // could not be read.
  std::vector<std::string> ReadList(std::string_view name);
  formats::IniFile ReadWinIni(bool* readable = nullptr);
  // Saves the registry after rows changed it; false (with the rows' outcomes
  // turned to failures naming the cause) when that failed.
  bool SaveChanged(const std::vector<size_t>& changed, std::vector<StartupOutcome>& outcomes,
                   const std::string& undone);

  platform::Machine& machine_;
  std::string backup_folder_;
  SaveRegistry save_registry_;
  std::vector<std::string> problems_;
};

}  // namespace corvane::managers
