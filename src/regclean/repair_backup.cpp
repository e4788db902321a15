#include "regclean/repair_backup.h"

namespace corvane::regclean {

RepairBackupResult WriteRepairBackup(platform::Machine& machine, std::vector<PlannedRepair>& plan) {
  std::vector<changes::ChangeStep> steps;
  steps.reserve(plan.size());
  for (const auto& p : plan) steps.push_back(p.step);
  const changes::StepsBackup backup = changes::BackupSteps(
      machine,
      changes::RepairBackupOptions(changes::kRepairBackupPrefix, changes::UnsavedStep::RefuseStep),
      steps);
  for (size_t i = 0; i < plan.size(); ++i) plan[i].backup_problem = backup.problems[i];
  return {.ok = backup.ok, .file = backup.file, .folder = backup.folder, .error = backup.error};
}

std::string BackupInfoMessage(std::string_view folder) {
  return "The registry was successfully backed up at the folder:\r" + std::string(folder) +
         "\r\rYou can use the utilities in Registry Backup to restore the registry to a previous "
         "state.\rPress OK button to fix the faults now!";
}

}  // namespace corvane::regclean
