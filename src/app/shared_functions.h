#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/scan_state.h"
#include "core/text.h"
#include "platform/machine.h"
#include "platform/path_functions.h"

namespace corvane::app {

using core::RootKey;

// Root names.
std::optional<RootKey> NameToRootKey(std::string_view name);  // exact, case-sensitive

// Registry shortcuts. Full key paths start with the root name
// ("HKEY_LOCAL_MACHINE\SOFTWARE\...").
std::string ReadRegistryString(platform::Registry& reg, std::string_view full_key_path,
                               std::string_view value_name);
std::string GetProgramFilesDir(platform::Registry& reg,
                               int which);  // 0 ProgramFilesDir, 1 CommonFilesDir

// One ignore-list entry: the section caption, the problem's KeyPath and ValueName.
struct IgnoreEntry {
  std::string category;
  std::string key_path;
  std::string value_name;
};
bool IsIgnored(const std::vector<IgnoreEntry>& list, std::string_view category,
               std::string_view key_path, std::string_view value_name);

// Drives.
std::vector<std::string> CollectNonFixedDrives(platform::SystemInfo& sys,
                                               const core::ScanState* state = nullptr);
using platform::IsOnFixedDrive;  // platform/path_functions.h

// The excluded list ("ExcludedList.dat" in the current directory).
std::vector<std::string> LoadExcludedList(platform::FileSystem& fs, platform::SystemInfo& sys);
bool IsExcluded(const std::vector<std::string>& excluded, std::string_view text);

// Folders and system.
std::string GetWindowsDir(platform::SystemInfo& sys);  // real Windows folder + "\"
std::string GetDefaultProgramFilesDir(platform::SystemInfo& sys);
struct TFolderData {
  RootKey root;
  std::string key_path;
  std::string value_name;
  std::string folder;
};
std::vector<TFolderData> GetStartupFolders(platform::Registry& reg);
std::string GetCurrentUserName(platform::SystemInfo& sys);
int DetectPlatform(platform::SystemInfo& sys);
bool GetFirstParam(platform::SystemInfo& sys, std::string& param);
// Depth-first search for an entry named exactly `name`; stops on a hit or when
// a stop is requested through *state. Returns the full path of the first hit or "".
std::string FindFileInTree(platform::FileSystem& fs, std::string_view folder, std::string_view name,
                           const core::ScanState* state = nullptr);

// Display texts. `now` is the caller's Clock::Now().
std::string TimeAgoText(const core::DateTime& then, const core::DateTime& now);
std::string LongDateText(const core::DateTime& t);
// The same moment in a list's narrow column: "Wed, Sep 30, 2026, 12:59:59 PM",
// and its day alone: "Sep 30, 2026".
std::string ShortDateTimeText(const core::DateTime& t);
std::string ShortDayText(const core::DateTime& t);
std::string FormatSize(uint64_t bytes);
// A key path as the user knows it: under HKEY_USERS, the hive of the user
// with `user_sid` (and its classes hive) reads as HKEY_CURRENT_USER; any
// other path comes back as it is.
std::string UserKnownKeyPath(std::string_view path, std::string_view user_sid);

// The text helpers belong to this library too.
using core::ContainsText;
using core::LowerCase;
using core::ReplaceAll;
using core::SameText;
using core::Trim;
using core::UpperCase;

}  // namespace corvane::app
