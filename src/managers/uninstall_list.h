#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/reg_value.h"
#include "platform/machine.h"
#include "platform/path_functions.h"

namespace corvane::managers {

// Texts of the Manage Installed Programs window.
inline constexpr std::string_view kUninstallCaption = "Manage Installed Programs";
inline constexpr std::string_view kNotAvailable = "NOT AVAILABLE";
inline constexpr std::string_view kSelectOneText =
    "Please select one application to continue this operation.";
inline constexpr std::string_view kInstructionsTitle = "Instructions";
inline constexpr std::string_view kInstructionFirst =
    "First, choose one of the applications above that you want to uninstall.";
inline constexpr std::string_view kInstructionNext = "Next, click on the \"Uninstall\" button.";
inline constexpr std::string_view kShowWindowsUpdateText = "Show Windows Update";
// The question before Remove; %s is the program's name.
std::string RemoveProgramQuestion(std::string_view display_name);

// Where programs register for removal.
struct UninstallSource {
  core::RootKey root = core::RootKey::LocalMachine;
  std::string path;   // the Uninstall key; the 32-bit view's under SOFTWARE\WOW6432Node
  std::string label;  // "64-bit", "32-bit" or "current user"
};

// One program of the list: the thirteen texts, and where it was read.
struct UninstallRecord {
  std::string IconPath;
  std::string DisplayName;
  std::string Version;
  std::string HelpLink;
  std::string InstallDate;
  std::string InstallLocation;
  std::string Publisher;
  std::string URLInfoAbout;
  std::string URLUpdateInfo;
  std::string ModifyPath;
  std::string SubkeyName;
  std::string UninstallString;
  std::string KeyPath;  // the Uninstall key's path + "\" + SubkeyName

  UninstallSource source;
};

// The Uninstall keys read, in order: the machine's (both views on 64-bit
// Windows), then the current user's.
std::vector<UninstallSource> UninstallSources(platform::SystemInfo& system);

// The registry view the sources' paths are opened in.
platform::RegView UninstallView(platform::SystemInfo& system);

// Every subkey of the sources with both "DisplayName" and "UninstallString";
// Windows updates (ParentKeyName "OperatingSystem") only when asked for.
std::vector<UninstallRecord> ReadUninstallList(platform::Machine& machine,
                                               bool show_windows_update);

// "Mar. 05, 2008" for "20080305"; "NOT AVAILABLE" for anything else.
std::string InstallDateText(std::string_view install_date);
// The list's "Install Date" cell: blank when the program has no InstallDate
// value, else its date text ("NOT AVAILABLE" for a date it cannot read).
std::string InstallDateColumn(const UninstallRecord& record);

enum class UninstallColumn { Name = 0, Date = 1, Publisher = 2 };
// Orders by DisplayName, the raw InstallDate or Publisher, trimmed, compared
// as bytes; equal keys keep their order.
void SortUninstallList(std::vector<UninstallRecord>& list, UninstallColumn column, bool ascending);

// The sort of the window: a click on the sort column flips the direction,
// on another column makes it the sort column, ascending.
struct UninstallSort {
  UninstallColumn column = UninstallColumn::Name;
  bool ascending = true;
  void Click(UninstallColumn clicked);
};

// The program file a DisplayIcon or uninstall string names.
std::string ExtractProgramPath(const platform::PathEnv& env, platform::SystemInfo& system,
                               std::string_view text);

// The command Uninstall starts for a record.
std::string UninstallCommand(const platform::PathEnv& env, platform::SystemInfo& system,
                             const UninstallRecord& record);

}  // namespace corvane::managers
