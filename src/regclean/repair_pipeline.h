#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/machine.h"
#include "regclean/checks/check.h"
#include "regclean/records.h"
#include "regclean/repair_backup.h"
#include "regclean/repair_plan.h"

namespace corvane::regclean {

// The repair of the checked problems: backup, then the sections' repairs in
// order 1..17, one outcome row per problem, then the scan result file.
class RepairPipeline {
 public:
  RepairPipeline(platform::Machine& machine, core::ScanState& state, SectionContents& contents,
                 RepairRows& outcomes, std::span<const SectionCheck> checks = BuiltInChecks());

  // Plans the checked problems and, with auto backup on, writes the repair
  // backup. When that backup cannot be written, Repair changes nothing.
  const RepairBackupResult& Backup(bool auto_backup);

  // Repairs in section order until ScanState becomes 4 (Cancel). Each problem
  // gets a row telling what really happened.
  void Repair(core::ProgressSink& progress);

  // Stores the counts: the problems really repaired per section.
  platform::Status WriteResult();

  const RepairBackupResult& backup() const { return backup_; }
  bool backup_enabled() const { return backup_enabled_; }
  const std::array<int, kSectionCount>& repaired() const { return repaired_; }
  int failed() const { return failed_; }
  bool cancelled() const { return cancelled_; }
  const std::vector<PlannedRepair>& plan() const { return plan_; }

 private:
  platform::Machine& machine_;
  core::ScanState& state_;
  SectionContents& contents_;
  RepairRows& outcomes_;
  std::span<const SectionCheck> checks_;

  std::vector<PlannedRepair> plan_;
  bool planned_ = false;
  bool backup_enabled_ = false;
  RepairBackupResult backup_;
  std::array<int, kSectionCount> repaired_{};
  int failed_ = 0;
  bool cancelled_ = false;
};

}  // namespace corvane::regclean
