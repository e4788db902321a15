#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"
#include "changes/change_step.h"
#include "platform/http.h"
#include "platform/machine.h"

namespace corvane::utilities {

inline constexpr std::string_view kCodeListFile = "Code";
inline constexpr std::string_view kCodeListUrlPath = "/update/Code";
inline constexpr std::string_view kCompatibilityPath =
    "SOFTWARE\\Microsoft\\Internet Explorer\\ActiveX Compatibility";
inline constexpr std::string_view kCompatibilityFlags = "Compatibility Flags";
// Internet Explorer's kill bit: the control is never loaded.
inline constexpr uint32_t kKillBit = 0x400;
// Far beyond any list of controls; a bigger file is not read.
inline constexpr size_t kMaxCodeListSize = 4 << 20;

// The window's texts.
inline constexpr std::string_view kBlockerHeading =
    "Block the malignant ActiveX Controls to protect your PC";
inline constexpr std::string_view kBlockerExplanation =
    "The checked AtiveX item will be blocked from your PC and your PC system will be protected. "
    "The un-checked one will still have a chance to auto-install in your PC and maybe cause "
    "potential threats to your PC system.";
inline constexpr std::string_view kDownloadWaitText = "Downloading data, please wait...";
inline constexpr std::string_view kDownloadFailedText =
    "The list of known ActiveX controls could not be downloaded";
inline constexpr std::string_view kLockDoneText =
    "Protect your computer from known malignant ActiveX complete!";
inline constexpr std::string_view kUnlockDoneText = "UnLock the known ActiveX objects complete!";
inline constexpr std::string_view kStatusLocked = "Locked";
inline constexpr std::string_view kStatusFree = "Free";

// One line of "Code": an object name and its class id.
struct ActiveXEntry {
  std::string name;
  std::string class_id;  // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
};

struct CodeList {
  bool read = false;  // false: the file is missing, unreadable or too large (error says which)
  std::string error;
  std::vector<ActiveXEntry> entries;
  int skipped = 0;  // lines that name no class id this tool can use
};

// "Name{class id}" per line; empty lines are passed over. The class id is
// the text from the first "{" on and must be a registry class id in braces,
// since it becomes a key name: a line without one is skipped and counted.
CodeList ParseCodeList(const std::vector<uint8_t>& bytes);
// Reads "Code" beside the program.
CodeList LoadCodeList(platform::Machine& machine);

// A registry class id in braces, hex digits in the 8-4-4-4-12 groups.
bool IsClassId(std::string_view text);

struct CodeDownload {
  bool ok = false;
  bool attempted = false;  // false: the list was there already
  std::string error;       // why the list could not be had
};

// Fetches "Code" from the vendor's server when it is not beside the program
// (an empty one left by an older version counts as missing). The body goes
// to a temporary file that replaces "Code" only when the transfer completed
// and the list holds at least one control, so a failure leaves nothing
// behind and the next opening tries again. http may be null (no way out).
CodeDownload EnsureCodeList(platform::Machine& machine, platform::Http* http,
                            const app::AppConfig& config);

// The value of "Compatibility Flags" of a control, when it is a DWORD.
std::optional<uint32_t> CompatibilityFlags(platform::Registry& registry, std::string_view class_id);
// The control's kill bit is set.
bool IsBlocked(platform::Registry& registry, std::string_view class_id);

// The change that sets the kill bit, keeping the other flags; None when it
// is set already.
changes::ChangeStep LockStep(platform::Registry& registry, const ActiveXEntry& entry);
// The change that clears the kill bit only: the value keeps its other bits,
// is deleted when none are left, and the key goes with it when nothing else
// is in it. None when the bit is not set.
changes::ChangeStep UnlockStep(platform::Registry& registry, const ActiveXEntry& entry);

// One row of the window.
struct ActiveXRow {
  ActiveXEntry entry;
  bool checked = false;  // blocked, or ticked by the user
  bool locked = false;   // the kill bit is set in the registry
};

// The Status column's text of a row: "Locked" or "Free".
inline std::string_view StatusText(const ActiveXRow& row) {
  return row.locked ? kStatusLocked : kStatusFree;
}

// Rows with their check marks and status read from the registry.
std::vector<ActiveXRow> ActiveXRows(platform::Registry& registry,
                                    const std::vector<ActiveXEntry>& entries);
// Rows that are not blocked.
int UnblockedCount(const std::vector<ActiveXRow>& rows);
// The warning label's text; "" when every row is blocked (the label hides).
std::string ActiveXWarning(const std::vector<ActiveXRow>& rows);

struct ActiveXApplyResult {
  bool backup_ok = true;  // false: nothing was changed (error says why)
  std::string backup_file;
  std::string error;
  std::vector<std::string> failures;  // "name: reason" per row that could not be changed
};

// Lock: ticked rows get the kill bit, unticked ones lose it. Unlock
// (lock = false): every row loses it. A .reg backup of what changes goes to
// "RepairBackup" first (the Registry Backup window restores it); then each
// row's check mark and status are read back from the registry.
ActiveXApplyResult ApplyKillBits(platform::Machine& machine, std::vector<ActiveXRow>& rows,
                                 bool lock);

// The message after Lock or Unlock.
std::string ActiveXApplyMessage(const ActiveXApplyResult& result, bool lock);

}  // namespace corvane::utilities
