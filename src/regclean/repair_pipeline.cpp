#include "regclean/repair_pipeline.h"

#include "app/program_files.h"
#include "app/shared_functions.h"
#include "changes/perform_change.h"
#include "regclean/scan_result.h"

namespace corvane::regclean {

RepairPipeline::RepairPipeline(platform::Machine& machine, core::ScanState& state,
                               SectionContents& contents, RepairRows& outcomes,
                               std::span<const SectionCheck> checks)
    : machine_(machine), state_(state), contents_(contents), outcomes_(outcomes), checks_(checks) {}

const RepairBackupResult& RepairPipeline::Backup(bool auto_backup) {
  plan_ = PlanRepairs(checks_, contents_);
  planned_ = true;
  backup_enabled_ = auto_backup;
  backup_ = RepairBackupResult{};
  if (auto_backup) backup_ = WriteRepairBackup(machine_, plan_);
  return backup_;
}

void RepairPipeline::Repair(core::ProgressSink& progress) {
  if (!planned_) Backup(false);
  outcomes_.Clear();
  repaired_.fill(0);
  failed_ = 0;
  cancelled_ = false;
  if (!backup_.ok) return;

  // Rows name the key as the user knows it (HKEY_CURRENT_USER, not the
  // user's hive under HKEY_USERS).
  const std::string sid = machine_.system.UserSid();
  for (const PlannedRepair& p : plan_) {
    progress.Tick();  // lets Cancel be pressed
    if (state_.value == core::kRepairCancelled) {
      cancelled_ = true;
      break;
    }
    progress.Current(p.step.name);
    RepairRow& row = outcomes_.Items(outcomes_.Add()).Content;
    row.Name = app::UserKnownKeyPath(p.step.name, sid);
    bool repaired = false;
    if (!p.backup_problem.empty()) {
      row.Status = "Error: not repaired, " + p.backup_problem + " for the backup";
    } else {
      const changes::ChangeOutcome outcome = changes::PerformChange(machine_, p.step);
      repaired = outcome.succeeded();
      row.Status = RepairStatusText(outcome);
    }
    row.failed = !repaired;
    if (repaired)
      ++repaired_[static_cast<size_t>(p.section - 1)];
    else
      ++failed_;
    progress.Count(static_cast<size_t>(outcomes_.Count()));
  }
}

platform::Status RepairPipeline::WriteResult() {
  return WriteRepairOutcome(machine_.files,
                            app::BesideProgram(machine_.system, app::kScanResultFile), contents_,
                            repaired_, machine_.clock.Now());
}

}  // namespace corvane::regclean
