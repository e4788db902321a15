#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "changes/wipe_pass.h"
#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/machine.h"

namespace corvane::privacy {

// How thoroughly the shredder overwrites, in the order the window offers them.
enum class ShredLevel { Quick, Safe, Thorough };

inline constexpr std::array<std::string_view, 3> kShredLevelCaptions = {
    "Quick (1 overwrite pass)",
    "Safe (DOD 5220.22-M: 3 overwrite passes)",
    "Thorough (7 overwrite passes)",
};

// The passes each level writes, as many as its caption promises, the last
// one random: Quick random; Safe zeros, ones, random (DoD 5220.22-M);
// Thorough that sequence, a random pass, and the sequence again.
std::span<const changes::WipePass> ShredPasses(ShredLevel level);

// "quick", "safe" or "thorough", in any case.
std::optional<ShredLevel> ParseShredLevel(std::string_view name);

// Something the shredder left where it was, and why.
struct ShredLeftItem {
  std::string path;
  std::string reason;
};

// What shredding one line of the shred list did.
struct ShredLineResult {
  std::string path;
  bool found = true;  // a file or folder was there
  bool is_folder = false;
  size_t files_wiped = 0;
  size_t folders_removed = 0;  // the line's folder itself included
  std::vector<ShredLeftItem> left;
  bool stopped = false;  // a stop request ended it before it was through

  bool complete() const { return found && left.empty() && !stopped; }
};

// Shreds one line: a file is wiped (ShredPasses, flushed pass by pass,
// renamed to a number, deleted). A folder has its files wiped, entry by
// entry, and is then removed for good with every folder below it that ended
// up empty. The walk leaves alone, and reports, what it may not wipe: the
// rest of a folder once an entry's path holds "Recent" (in any case), an
// entry whose attribute word is not one the walk takes
// (IsWalkedAttributeWord), and whatever cannot be wiped (read-only, in use,
// access denied, a file with other names); a folder still holding such an
// entry stays. A line that is a link is left as it is, and nothing is wiped
// through one. Names ending in "." or " " are taken as they are. Nothing
// goes to the Recycle Bin. A stop request ends the walk before the next
// entry.
ShredLineResult ShredPath(platform::Machine& machine, std::string_view path, ShredLevel level,
                          core::ScanState& state, core::ProgressSink& progress);

// The shred run over the list, in order, until a stop request. A line that
// names nothing is reported as not found, unless an earlier line of the same
// run already shredded that path (the list may hold it twice).
std::vector<ShredLineResult> ShredList(platform::Machine& machine,
                                       std::span<const std::string> paths, ShredLevel level,
                                       core::ScanState& state, core::ProgressSink& progress);

// The completion message: "File Shreds Completed Successfully!" when every
// line was shredded completely; otherwise how many items could not be
// shredded, and which (up to max_listed of them), and that the run was
// stopped if it was.
std::string ShredCompletionText(std::span<const ShredLineResult> results, size_t max_listed = 20);

inline constexpr std::string_view kShredSuccessText = "File Shreds Completed Successfully!";

// What "Add All Recycle Files..." puts on the list: the Recycle Bin entries
// of the system drive (the first three characters of the system folder),
// as ForEachRecycleEntry lists them.
std::vector<std::string> ListRecycleFiles(platform::Machine& machine);

}  // namespace corvane::privacy
