#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_functions.h"
#include "changes/change_step.h"
#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/cached_file_system.h"
#include "platform/machine.h"
#include "regclean/checks/path_functions.h"
#include "regclean/records.h"

namespace corvane::regclean {

// Items-processed counting and progress text for one scan. The deep walks
// show the key being visited only every 200th key, counted over the whole scan.
class ScanProgress {
 public:
  explicit ScanProgress(core::ProgressSink& sink) : sink_(sink) {}

  void Tick() {
    ++items_processed_;
    sink_.Tick();
  }
  void Show(std::string_view text) { sink_.Current(text); }
  // Counts one key of a deep walk; true when its path is due on the panel.
  bool CountWalkedKey() { return ++walked_keys_ % 200 == 0; }
  void Count(size_t count) { sink_.Count(count); }
  void Reset() { items_processed_ = walked_keys_ = 0; }

  uint64_t items_processed() const { return items_processed_; }
  core::ProgressSink& sink() { return sink_; }

 private:
  core::ProgressSink& sink_;
  uint64_t items_processed_ = 0;
  uint64_t walked_keys_ = 0;
};

using platform::CachedFileSystem;

// Lists several checks of one scan share, built on first use.
struct ScanShared {
  bool class_lists_built = false;
  std::vector<std::string> class_names;  // subkeys of the classes root that name file types
  std::vector<std::string> extensions;   // subkeys of the classes root starting with "."
  // File answers remembered for the length of the scan (file_cache.h).
  std::shared_ptr<CachedFileSystem> file_cache;
  // The user's security identifier, read once: records under its hive are
  // titled with HKEY_CURRENT_USER.
  std::optional<std::string> user_sid;
};

// Everything a scan entry works with. One context per call of a scan entry;
// checks never reach for globals.
struct CheckContext {
  platform::Machine& machine;
  core::ScanState& state;
  ScanProgress& progress;
  const PathEnv& paths;
  const std::vector<app::IgnoreEntry>* ignore_list;  // nullptr for sections that take none
  const std::vector<std::string>& excluded;          // the excluded list's fragments
  bool recently_cleaned;
  ScanShared& shared;

  // The call: section number, ignore category (the caption), root and start
  // path from the section table, and which of the section's calls this is.
  int section;
  std::string_view category;
  std::optional<core::RootKey> root;
  std::string start_path;
  int pass;
  ProblemRecords& contents;

  bool Stopped() const { return state.value == core::kStopRequested; }
  platform::Registry& registry() { return machine.registry; }
  // The scan's cached file system once the scan has one (file_cache.h).
  platform::FileSystem& files();

  bool IsIgnored(std::string_view key_path, std::string_view value_name) const;

  // Records a fault unless it is ignored or the registry was cleaned recently.
  // The ignore test uses exactly the KeyPath and ValueName the record gets, so
  // an ignore entry written from the record suppresses it next time. Returns
  // the new record with Selected, KeyPath, ValueName and Title ("The Key: " +
  // KeyPath) filled, or nullptr when nothing is to be recorded. The pointer is
  // valid until the next record is added.
  ProblemRecord* Record(std::string_view key_path, std::string_view value_name);
  // Records without consulting the ignore list or RecentlyCleaned.
  ProblemRecord* RecordAlways(std::string_view key_path, std::string_view value_name);

  // Builds the class-name and extension lists of the classes root once per scan.
  const ScanShared& ClassLists();
};

// What repairing one record does: a step of the one vocabulary of changes.
// Every section's repair entry describes the step for a record; the repair
// pipeline backs up exactly what the step removes and then performs it, so
// backup and repair never disagree.
using changes::ChangeKind;
using changes::ChangeStep;

using ScanEntry = void (*)(CheckContext& ctx);
using RepairEntry = ChangeStep (*)(const ProblemRecord& record);

// One row per section: its scan entry (called once per call of the section
// table) and its repair entry. nullptr entries mark a check not built yet.
struct SectionCheck {
  int number;
  ScanEntry scan;
  RepairEntry repair;
};

// The checks this program ships, one row per section in section order.
std::span<const SectionCheck> BuiltInChecks();
// The row of a section in a table, or nullptr.
const SectionCheck* FindCheck(std::span<const SectionCheck> checks, int number);

// Splits "HKEY_LOCAL_MACHINE\SOFTWARE\x" into root and path; a root name
// alone gives an empty path. nullopt when the text does not start with one of
// the five root names (exact case).
struct SplitKeyPath {
  core::RootKey root;
  std::string path;
};
std::optional<SplitKeyPath> SplitFullKeyPath(std::string_view full_key_path);

// Helpers for repair entries: the step for deleting the key named by a full
// KeyPath, or one value of it ("default" and "" name the default value).
ChangeStep DeleteKeyStep(std::string_view full_key_path, std::string name);
ChangeStep DeleteValueStep(std::string_view full_key_path, std::string_view value_name,
                           std::string name);

}  // namespace corvane::regclean
