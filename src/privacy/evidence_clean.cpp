#include "privacy/evidence_clean.h"

#include <cmath>

#include "app/shared_functions.h"
#include "changes/perform_change.h"
#include "regclean/repair_backup.h"

namespace corvane::privacy {
namespace {

using changes::ChangeKind;
using changes::ChangeResult;
using changes::ChangeStep;

// The evidence cleaner's wipe: the pass parameter 1 means two passes.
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

  // The registry records' backup, one step per distinct change.
  std::vector<regclean::PlannedRepair> plan;
  std::vector<std::pair<int, size_t>> planned_of;  // record -> plan index
  for (int category = 0; category < kCategoryCount; ++category) {
    for (size_t i = 0; i < contents[category].size(); ++i) {
      TResultContent& r = contents[category][i];
      r.Outcome.clear();
      if (!r.Selected || r.Storage != "Reg") continue;
      ChangeStep step = CleanStep(r);
      if (!step.refused.empty()) continue;
      size_t found = plan.size();
      for (size_t p = 0; p < plan.size(); ++p) {
        const ChangeStep& s = plan[p].step;
        if (s.kind == step.kind && s.root == step.root && s.path == step.path &&
            s.value_name == step.value_name)
          found = p;
      }
      if (found == plan.size())
        plan.push_back({.section = category, .index = static_cast<int>(i), .step = step});
    }
  }
  bool backup_ok = true;
  if (!plan.empty()) {
    const regclean::RepairBackupResult backup = regclean::WriteRepairBackup(machine, plan);
    result.backup_file = backup.file;
    if (!backup.ok) {
      backup_ok = false;
      result.backup_error = backup.error;
    }
  }
  auto backup_problem = [&](const ChangeStep& step) -> std::string {
    if (!backup_ok) return "not backed up: " + result.backup_error;
    for (const auto& p : plan)
      if (p.step.kind == step.kind && p.step.root == step.root && p.step.path == step.path &&
          p.step.value_name == step.value_name)
        return p.backup_problem.empty() ? std::string() : "not backed up: " + p.backup_problem;
    return {};
  };

  int done = 0;
  for (int category = 0; category < kCategoryCount; ++category) {
    bool recycle_selected = false;
    for (TResultContent& r : contents[category]) {
      if (!r.Selected) continue;
      recycle_selected = recycle_selected || IsRecycleBinRecord(r);
      const ChangeStep step = CleanStep(r);
      if (r.Storage == "Reg" && step.refused.empty()) {
        if (std::string why = backup_problem(step); !why.empty()) {
          r.Outcome = why;
          continue;
        }
      }
      const changes::ChangeOutcome outcome = changes::PerformChange(machine, step);
      if (!Removed(r, outcome)) {
        r.Outcome = NotCleanedText(outcome);
        continue;
      }
      r.Cleaned = true;
      r.Outcome = kDeletedStatus;
      ++done;
      if (percent && result.selected > 0)
        percent(static_cast<int>(std::lround(100.0 * done / result.selected)));
    }
    if (category != kWindowsSystem || !recycle_selected) continue;
    const changes::ChangeOutcome emptied = changes::PerformChange(
        machine, {.kind = ChangeKind::EmptyRecycleBin, .name = "RecycleBin"});
    result.recycle_bin_emptied = emptied.succeeded();
    if (!emptied.succeeded()) result.recycle_bin_error = emptied.text;
    // What the emptying took away is cleaned too.
    for (TResultContent& r : contents[category]) {
      if (!r.Selected || r.Cleaned || !IsRecycleBinRecord(r)) continue;
      if (machine.files.Exists(r.Location)) continue;
      r.Cleaned = true;
      r.Outcome = kDeletedStatus;
      ++done;
      if (percent && result.selected > 0)
        percent(static_cast<int>(std::lround(100.0 * done / result.selected)));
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
