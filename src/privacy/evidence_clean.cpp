#include "privacy/evidence_clean.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/shared_functions.h"
#include "changes/backup_run.h"

namespace corvane::privacy {
namespace {

using changes::ChangeKind;
using changes::ChangeResult;
using changes::ChangeStep;

// The evidence cleaner overwrites a file twice before it goes.
constexpr int kWipePasses = 2;

bool IsCacheGroup(const std::string& group) {
  return group == "IE Cache" || group == "IE Cookies";
}

bool IsRecycleBinRecord(const TResultContent& r) {
  const EvidenceItem* item = FindEvidenceItem("RecycleBin");
  return item && BelongsTo(r, *item);
}

// Whether an outcome means the evidence was removed by this clean.
bool Removed(const TResultContent& r, const changes::ChangeOutcome& outcome) {
  if (outcome.result == ChangeResult::Done) return true;
  // A cache entry that is already gone has left the cache all the same.
  return outcome.result == ChangeResult::AlreadyDone && r.Storage == "File" &&
         IsCacheGroup(r.Group);
}

std::string NotCleanedText(const changes::ChangeOutcome& outcome) {
  if (outcome.result == ChangeResult::AlreadyDone) return "Not found: already removed";
  return outcome.text;
}

// How one record is cleaned.
struct PlannedClean {
  ChangeStep step;
  std::string left;          // why it is left alone ("" when step is performed)
  std::vector<size_t> with;  // the other records the step removes (a file or key gone whole)
  bool follower = false;     // removed, or left, with another record of its file or key
  bool performed() const { return left.empty() && !follower && step.refused.empty(); }
};

// The change that removes only the record's own value or subkey of a key
// that is otherwise removed whole.
ChangeStep OwnEntryStep(const TResultContent& r, const EvidenceItem& item) {
  ChangeStep step = CleanStep(r);
  if (!step.refused.empty()) return step;
  const std::string& name = item.name_in_entry ? r.EntryName : r.ValueName;
  if (item.source == EvidenceSource::SubkeyList) {
    step.path += "\\" + name;
  } else {
    step.kind = ChangeKind::DeleteValue;
    step.value_name = name;
  }
  return step;
}

// Plans the selected records of one collection. The entries of a file or
// key that is removed whole (a profile's history or cookie file, a history
// key standing for its values or subkeys) go whole only when every one of
// them is selected and the exclusion list keeps none; then one change takes
// them all. Otherwise a key's selected entries go one by one, and a file,
// which cannot lose single entries, stays with the reason.
std::vector<PlannedClean> PlanCategory(const TResultContents& records, int category) {
  std::vector<PlannedClean> plans(records.size());
  std::map<std::pair<const EvidenceItem*, std::string>, std::vector<size_t>> wholes;
  for (size_t i = 0; i < records.size(); ++i) {
    const EvidenceItem* item = ItemOf(records[i], category);
    if (item && item->removes_whole())
      wholes[{item, records[i].Location}].push_back(i);
    else if (records[i].Selected)
      plans[i].step = CleanStep(records[i]);
  }
  for (const auto& [where, members] : wholes) {
    const EvidenceItem& item = *where.first;
    bool all_selected = true;
    bool held = false;
    for (size_t j : members) {
      all_selected = all_selected && records[j].Selected;
      held = held || records[j].HoldsExcluded;
    }
    if (all_selected && !held) {
      PlannedClean& leader = plans[members.front()];
      leader.step = CleanStep(records[members.front()]);
      for (size_t k = 1; k < members.size(); ++k) {
        plans[members[k]].follower = true;
        leader.with.push_back(members[k]);
      }
      continue;
    }
    const std::string why =
        "left: " + platform::ExtractFileName(where.second) +
        (held ? " holds entries the exclusion list keeps" : " holds entries that are not selected");
    for (size_t j : members) {
      if (!records[j].Selected) continue;
      if (item.is_registry())
        plans[j].step = OwnEntryStep(records[j], item);
      else
        plans[j].left = why;
    }
  }
  return plans;
}

}  // namespace

ChangeStep CleanStep(const TResultContent& r) {
  ChangeStep step;
  step.name = r.ItemName;
  if (r.Storage == "Reg") {
    const size_t slash = r.Location.find('\\');
    const auto root = app::NameToRootKey(r.Location.substr(0, slash));
    if (!root || slash == std::string::npos) {
      step.kind = ChangeKind::DeleteValue;
      step.refused = "the location names no registry root";
      return step;
    }
    step.root = *root;
    step.path = r.Location.substr(slash + 1);
    if (r.Kind == kKeyKind) {
      step.kind = ChangeKind::DeleteKeyTree;
    } else {
      step.kind = ChangeKind::DeleteValue;
      step.value_name = r.ValueName;
    }
    return step;
  }
  if (IsCacheGroup(r.Group)) {
    step.kind = ChangeKind::RemoveCacheEntry;
    step.url = r.ValueName;
    return step;
  }
  step.kind = ChangeKind::WipeFile;
  step.file = r.Location;
  step.wipe_passes = kWipePasses;
  return step;
}

EvidenceCleanResult CleanEvidence(platform::Machine& machine, ResultCollections& contents,
                                  const std::function<void(int percent)>& percent) {
  EvidenceCleanResult result;
  for (const TResultContents& c : contents)
    for (const TResultContent& r : c) result.selected += r.Selected;

  std::array<std::vector<PlannedClean>, kCategoryCount> plans;
  for (int category = 0; category < kCategoryCount; ++category) {
    for (TResultContent& r : contents[category]) r.Outcome.clear();
    plans[category] = PlanCategory(contents[category], category);
  }

  int done = 0;
  auto mark_cleaned = [&](TResultContent& r) {
    r.Cleaned = true;
    r.Outcome = kDeletedStatus;
    ++done;
    if (percent && result.selected > 0)
      percent(static_cast<int>(std::lround(100.0 * done / result.selected)));
  };
  for (int category = 0; category < kCategoryCount; ++category) {
    TResultContents& records = contents[category];
    const std::vector<PlannedClean>& planned = plans[category];
    // The cache's entries go first, together: a cache kept in one file is
    // written once for them all, not once an entry. Then every other record
    // in list order.
    std::vector<size_t> at;
    std::vector<ChangeStep> steps;
    bool recycle_selected = false;
    for (int cache_pass = 1; cache_pass >= 0; --cache_pass) {
      for (size_t i = 0; i < records.size(); ++i) {
        const PlannedClean& p = planned[i];
        if (!records[i].Selected || p.follower || !p.left.empty()) continue;
        const bool cached = p.performed() && p.step.kind == ChangeKind::RemoveCacheEntry;
        if (cached != (cache_pass == 1)) continue;
        at.push_back(i);
        steps.push_back(p.step);
      }
    }
    for (size_t i = 0; i < records.size(); ++i) {
      TResultContent& r = records[i];
      const PlannedClean& p = planned[i];
      if (!r.Selected || p.follower) continue;
      recycle_selected = recycle_selected || IsRecycleBinRecord(r);
      if (p.left.empty()) continue;
      r.Outcome = p.left;
      for (size_t j : p.with) records[j].Outcome = p.left;
    }
    // No backup: what goes is gone by design.
    changes::PerformWithBackup(machine, {}, steps,
                               [&](size_t k, const changes::ChangeOutcome& outcome) {
                                 TResultContent& r = records[at[k]];
                                 const PlannedClean& p = planned[at[k]];
                                 if (!Removed(r, outcome)) {
                                   r.Outcome = NotCleanedText(outcome);
                                   for (size_t j : p.with) records[j].Outcome = r.Outcome;
                                   return;
                                 }
                                 // The file or key went whole: every entry of it is gone.
                                 mark_cleaned(r);
                                 for (size_t j : p.with) mark_cleaned(records[j]);
                               });
    if (category != kWindowsSystem || !recycle_selected) continue;
    const ChangeStep empty{.kind = ChangeKind::EmptyRecycleBin, .name = "RecycleBin"};
    const changes::ChangeOutcome emptied =
        changes::PerformWithBackup(machine, {}, std::span(&empty, 1)).outcomes.front();
    result.recycle_bin_emptied = emptied.succeeded();
    if (!emptied.succeeded()) result.recycle_bin_error = emptied.text;
    // What the emptying took away is cleaned too.
    for (TResultContent& r : records) {
      if (!r.Selected || r.Cleaned || !IsRecycleBinRecord(r)) continue;
      if (machine.files.Exists(r.Location)) continue;
      mark_cleaned(r);
    }
  }
  result.cleaned = done;
  return result;
}

void DropCleaned(ResultCollections& contents) {
  for (TResultContents& c : contents)
    std::erase_if(c, [](const TResultContent& r) { return r.Cleaned; });
}

}  // namespace corvane::privacy
