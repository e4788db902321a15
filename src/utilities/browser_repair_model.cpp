/*
 * Keeps the state of the Browser Repair list and drives a run through it. Prepare plans every
 * checked row with PlanBrowserRepair and backs all of those steps up in one go; each prepared row
 * is then marked and repaired on its own. rows_, plans_ and prepared_ are parallel vectors indexed
 * by row. A row can be repaired only after a Prepare that found it checked and whose backup
 * succeeded, and only once per Prepare.
 */
#include "utilities/browser_repair_model.h"

#include "changes/backup_run.h"

namespace corvane::utilities {

// Completed is drawn green, Repairing and Failed red, and Untouched or any other value black.
StatusColor BrowserRepairStatusColor(RepairState state) {
  switch (state) {
    case RepairState::Completed:
      return StatusColor::Green;
    case RepairState::Repairing:
    case RepairState::Failed:
      return StatusColor::Red;
    case RepairState::Untouched:
      break;
  }
  return StatusColor::Black;
}

std::string BrowserRepairModel::StatusText(const Row& row) {
  switch (row.state) {
    case RepairState::Repairing:
      return std::string(kStatusRepairing);
    case RepairState::Completed:
      return std::string(kStatusCompleted);
    case RepairState::Failed:
      return std::string(kStatusFailed) + ": " + row.failure;
    case RepairState::Untouched:
      break;
  }
  return {};
}

BrowserRepairModel::BrowserRepairModel(BrowserRepairOptions options)
    : options_(std::move(options)) {
  for (const auto& repair : BrowserRepairs())
    rows_.push_back({repair.number, std::string(repair.name), RepairState::Untouched, {}, true});
  // plans_ and prepared_ get one slot per row, so the same index reaches a row, its plan and its
  // flag.
  plans_.resize(rows_.size());
  prepared_.assign(rows_.size(), false);
}

void BrowserRepairModel::SetChecked(size_t row, bool checked) {
  if (row < rows_.size()) rows_[row].checked = checked;
}

void BrowserRepairModel::SetAllChecked(bool checked) {
  for (auto& row : rows_) row.checked = checked;
}

bool BrowserRepairModel::AnyChecked() const {
  for (const auto& row : rows_)
    if (row.checked) return true;
  return false;
}

bool BrowserRepairModel::Prepare(platform::Machine& machine, std::string& error) {
  std::vector<changes::ChangeStep> all;
  for (size_t i = 0; i < rows_.size(); ++i) {
    // Every row's flag and plan are reset on each Prepare, so a row unchecked since the last
    // Prepare cannot be repaired with a stale plan.
    prepared_[i] = rows_[i].checked;
    plans_[i].clear();
    if (!rows_[i].checked) continue;
    plans_[i] = PlanBrowserRepair(machine, rows_[i].number, options_);
    all.insert(all.end(), plans_[i].begin(), plans_[i].end());
  }
  const changes::StepsBackup backup = changes::BackupSteps(
      machine, changes::RepairBackupOptions(changes::kBrowserRepairBackupPrefix), all);
  backup_file_ = backup.file;
  // One failed backup clears every flag, so Repair then refuses all rows.
  if (!backup.ok) {
    prepared_.assign(rows_.size(), false);
    error = backup.error;
    return false;
  }
  return true;
}

void BrowserRepairModel::MarkRepairing(size_t row) {
  if (row < rows_.size() && prepared_[row]) rows_[row].state = RepairState::Repairing;
}

bool BrowserRepairModel::Repair(platform::Machine& machine, size_t row) {
  if (row >= rows_.size() || !prepared_[row]) return false;
  // The flag is cleared before the steps run, so a second Repair of the row does nothing until the
  // next Prepare.
  prepared_[row] = false;
  std::string reasons;
  // Each failed step adds "name: text", joined by "; ", so two failures give "A: x; B: y".
  changes::PerformSteps(machine, plans_[row], {},
                        [&](size_t i, const changes::ChangeOutcome& outcome) {
                          if (outcome.succeeded()) return;
                          if (!reasons.empty()) reasons += "; ";
                          reasons += plans_[row][i].name + ": " + outcome.text;
                        });
  rows_[row].state = reasons.empty() ? RepairState::Completed : RepairState::Failed;
  rows_[row].failure = std::move(reasons);
  return reasons.empty();
}

}  // namespace corvane::utilities
