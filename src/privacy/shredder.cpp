/*
 * Shreds files and folders. ShredList goes through a list of paths, and ShredPath sorts each path
 * into missing, link, file or folder. A private TreeShredder then issues wipe and folder-removal
 * changes through changes::PerformChange and records counts and leftovers into the ShredLineResult
 * it holds by reference. The ScanState is checked before each list line and each folder entry, so
 * a stop request takes effect between entries. The ProgressSink is given the current file and
 * ticked once per wipe attempt, and ShredCompletionText turns the collected results into the
 * closing message.
 */
#include "privacy/shredder.h"

#include <set>

#include "changes/change_step.h"
#include "changes/outcome_text.h"
#include "changes/perform_change.h"
#include "core/text.h"
#include "privacy/folder_entries.h"

namespace corvane::privacy {
namespace {

using changes::WipePass;

// The lengths 1, 3 and 7 match the pass counts named in kShredLevelCaptions; ShredPasses returns
// spans over these static arrays, so the spans outlive any call.
constexpr WipePass kQuick[] = {WipePass::Random};
constexpr WipePass kSafe[] = {WipePass::Zeros, WipePass::Ones, WipePass::Random};
constexpr WipePass kThorough[] = {WipePass::Zeros,  WipePass::Ones,  WipePass::Random,
                                  WipePass::Random, WipePass::Zeros, WipePass::Ones,
                                  WipePass::Random};

// Trailing backslashes are stripped, then only a drive letter and a colon remain true: "C:\" and
// "C:" give true, and "C:\Temp" (size 7) gives false.
bool IsDriveRoot(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path.size() == 2 && path[1] == ':';
}

// Keeps references to the caller's state, sink and result, so it must not outlive the ShredPath
// call that built it.
class TreeShredder {
 public:
  TreeShredder(platform::Machine& machine, ShredLevel level, core::ScanState& state,
               core::ProgressSink& progress, ShredLineResult& result)
      : machine_(machine),
        passes_(ShredPasses(level)),
        state_(state),
        progress_(progress),
        result_(result) {}

  bool WipeFile(const std::string& path) {
    progress_.Current(path);
    // The level's pass sequence is copied into the change's wipe plan.
    const changes::ChangeOutcome outcome =
        changes::PerformChange(machine_, {.kind = changes::ChangeKind::WipeFile,
                                          .name = path,
                                          .file = platform::AsGivenPath(path),
                                          .wipe_plan = {passes_.begin(), passes_.end()}});
    progress_.Tick();
    if (outcome.result == changes::ChangeResult::Done) {
      ++result_.files_wiped;
      return true;
    }
    // Gone meanwhile: nothing of it is left to report.
    if (outcome.result == changes::ChangeResult::AlreadyDone) return true;
    // Any other outcome is reported with a reason, and the file counts as not wiped.
    Leave(path, outcome);
    return false;
  }

  // Wipes the folder's entries; true when nothing was left in it.
  bool WipeTree(const std::string& dir) {
    // Listed first: the walk renames and deletes as it goes.
    std::vector<platform::DirEntry> entries;
    if (!machine_.files.ForEachEntry(platform::AsGivenPath(dir), [&](const platform::DirEntry& e) {
          entries.push_back(e);
          return true;
        })) {
      // When a folder cannot be listed, the whole folder is reported as left, and the caller keeps
      // the folder as well.
      result_.left.push_back({dir, "the folder cannot be listed"});
      return false;
    }
    bool emptied = true;
    for (size_t i = 0; i < entries.size(); ++i) {
      // Checked before each entry, so an entry already started runs to its end; result_.stopped
      // then makes every caller up the recursion return without removing folders.
      if (state_.stop_requested()) {
        result_.stopped = true;
        return false;
      }
      const std::string path = platform::JoinPath(dir, entries[i].name);
      // The test runs on the whole joined path, parent folders included: under "D:\RecentWork" the
      // first entry already matches, so every entry is reported as left and nothing is wiped.
      // Entries handled before a match stay wiped.
      if (core::UpperCase(path).find("RECENT") != std::string::npos) {
        for (size_t j = i; j < entries.size(); ++j)
          result_.left.push_back(
              {platform::JoinPath(dir, entries[j].name), "left alone: the path holds \"Recent\""});
        return false;
      }
      const uint32_t word = entries[i].attributes;
      if (!IsWalkedAttributeWord(word)) {
        // The attribute word is reported in decimal.
        result_.left.push_back({path, "left alone: attributes " + std::to_string(word)});
        emptied = false;
        continue;
      }
      if (entries[i].is_directory()) {
        // A subfolder is removed only when its own walk emptied it; if it stays, this folder is
        // not empty either.
        if (!WipeTree(path) || !RemoveFolder(path)) emptied = false;
        if (result_.stopped) return false;
      } else if (!WipeFile(path)) {
        emptied = false;
      }
    }
    return emptied;
  }

  // Removes an emptied folder for good.
  bool RemoveFolder(const std::string& dir) {
    const changes::ChangeOutcome outcome =
        changes::PerformChange(machine_, {.kind = changes::ChangeKind::RemoveFolder,
                                          .name = dir,
                                          .file = platform::AsGivenPath(dir)});
    if (outcome.result == changes::ChangeResult::Done) {
      ++result_.folders_removed;
      return true;
    }
    if (outcome.result == changes::ChangeResult::AlreadyDone) return true;
    Leave(dir, outcome);
    return false;
  }

 private:
  void Leave(const std::string& path, const changes::ChangeOutcome& outcome) {
    std::string reason;
    // A Refused outcome carries its own text. Access denied becomes "read-only" only when the
    // path's current attributes have that bit, and unreadable attributes count as 0. Any other
    // error gets the generic error text.
    if (outcome.result == changes::ChangeResult::Refused)
      reason = outcome.text;
    else if (outcome.error == platform::kErrorAccessDenied &&
             (machine_.files.GetAttributes(platform::AsGivenPath(path)).value_or(0) &
              platform::kAttrReadOnly) != 0)
      reason = "read-only";
    else
      reason = changes::ErrorText(outcome.error);
    result_.left.push_back({path, std::move(reason)});
  }

  platform::Machine& machine_;
  // Points into one of the static pass arrays chosen by ShredPasses.
  std::span<const WipePass> passes_;
  core::ScanState& state_;
  core::ProgressSink& progress_;
  ShredLineResult& result_;
};

// Gives "1 item" for 1, and "0 items" or "3 items" for other counts.
std::string ItemsText(size_t n) {
  return std::to_string(n) + (n == 1 ? " item" : " items");
}

}  // namespace

std::span<const WipePass> ShredPasses(ShredLevel level) {
  switch (level) {
    case ShredLevel::Quick:
      return kQuick;
    case ShredLevel::Safe:
      return kSafe;
    case ShredLevel::Thorough:
      return kThorough;
  }
  // Reached only for a value outside the three enumerators, which falls back to the single random
  // pass.
  return kQuick;
}

std::optional<ShredLevel> ParseShredLevel(std::string_view name) {
  // The match ignores case, so "Safe" and "SAFE" both give Safe; anything else, the empty name
  // included, gives nullopt.
  const std::string upper = core::UpperCase(name);
  if (upper == "QUICK") return ShredLevel::Quick;
  if (upper == "SAFE") return ShredLevel::Safe;
  if (upper == "THOROUGH") return ShredLevel::Thorough;
  return std::nullopt;
}

ShredLineResult ShredPath(platform::Machine& machine, std::string_view path, ShredLevel level,
                          core::ScanState& state, core::ProgressSink& progress) {
  ShredLineResult result;
  result.path = std::string(path);
  TreeShredder shredder(machine, level, state, progress, result);
  // A name ending in "." or " " is taken as it is, not trimmed into another.
  const auto attributes = machine.files.GetAttributes(platform::AsGivenPath(path));
  // No attributes means nothing is there: the line is marked not found and nothing is touched.
  if (!attributes) {
    result.found = false;
    return result;
  }
  // A link is left as it is: nothing is wiped through one, and a folder it
  // points at is not walked.
  if ((*attributes & platform::kAttrReparsePoint) != 0) {
    // is_folder is still set for a link, so the report can tell what kind of entry was left.
    result.is_folder = (*attributes & platform::kAttrDirectory) != 0;
    result.left.push_back({result.path, changes::ErrorText(platform::kErrorStoppedOnLink)});
    return result;
  }
  if ((*attributes & platform::kAttrDirectory) == 0) {
    // The returned flag is not needed here, because WipeFile records its count or its leftover in
    // result itself.
    shredder.WipeFile(result.path);
    return result;
  }
  result.is_folder = true;
  // A drive's root folder has its files wiped but stays itself.
  if (shredder.WipeTree(result.path) && !IsDriveRoot(path)) shredder.RemoveFolder(result.path);
  return result;
}

std::vector<ShredLineResult> ShredList(platform::Machine& machine,
                                       std::span<const std::string> paths, ShredLevel level,
                                       core::ScanState& state, core::ProgressSink& progress) {
  std::vector<ShredLineResult> results;
  std::set<std::string> shredded;  // upper-cased, as Windows compares paths
  for (const std::string& path : paths) {
    if (state.stop_requested()) {
      // After a stop, each remaining line is still recorded, marked stopped, so the completion
      // text can list it as not reached.
      results.push_back({.path = path, .stopped = true});
      continue;
    }
    ShredLineResult line = ShredPath(machine, path, level, state, progress);
    // Example: if "C:\A.TXT" was shredded completely, a later "c:\a.txt" finds nothing and is
    // dropped instead of being reported not found.
    if (!line.found && shredded.count(core::UpperCase(path)) != 0)
      continue;  // done by an earlier line
    if (line.complete()) shredded.insert(core::UpperCase(path));
    results.push_back(std::move(line));
  }
  return results;
}

std::string ShredCompletionText(std::span<const ShredLineResult> results, size_t max_listed) {
  std::vector<std::string> items;
  bool stopped = false;
  for (const ShredLineResult& line : results) {
    stopped = stopped || line.stopped;
    if (!line.found) items.push_back(line.path + " (not found)");
    for (const ShredLeftItem& left : line.left)
      items.push_back(left.path + " (" + left.reason + ")");
    // A line ended by a stop before anything was done, wiped or left is listed as not reached; a
    // line skipped by ShredList keeps found true, so it shows only this entry.
    if (line.stopped && line.left.empty() && line.files_wiped == 0 && line.folders_removed == 0)
      items.push_back(line.path + " (not reached)");
  }
  // Success is reported only when nothing is listed and no line was stopped.
  if (items.empty() && !stopped) return std::string(kShredSuccessText);
  std::string text = stopped ? "Shredding was stopped. " : "";
  if (!items.empty()) {
    text += ItemsText(items.size()) + " could not be shredded:\r\n";
    // With 23 items and max_listed 20, the first 20 are listed, followed by "... and 3 more".
    for (size_t i = 0; i < items.size() && i < max_listed; ++i) text += "\r\n" + items[i];
    if (items.size() > max_listed)
      text += "\r\n... and " + std::to_string(items.size() - max_listed) + " more";
  }
  return text;
}

std::vector<std::string> ListRecycleFiles(platform::Machine& machine) {
  const std::string system = machine.system.SystemDirectory();
  // A system folder such as "C:\Windows" gives the root "C:\"; a path shorter than three
  // characters gives an empty list.
  if (system.size() < 3) return {};
  std::vector<std::string> paths;
  ForEachRecycleEntry(machine, system.substr(0, 3),
                      [&](const std::string& path, const platform::DirEntry&) {
                        paths.push_back(path);
                        return true;
                      });
  return paths;
}

}  // namespace corvane::privacy
