#include "regclean/repair_flow.h"

#include "regclean/first_backup.h"

namespace corvane::regclean {

RepairFlowResult RunRepairFlow(RepairPipeline& pipeline, platform::Registry& registry,
                               app::AppSettings& settings, const RepairFlowHooks& hooks,
                               core::ProgressSink& progress) {
  if (settings.first_backup_due && hooks.offer_first_backup && hooks.offer_first_backup()) {
    MarkFirstBackupOffered(registry);
    settings.first_backup_due = false;
  }

  const RepairBackupResult& backup = pipeline.Backup(!settings.skip_auto_backup);
  if (!backup.ok) return {false, backup.error};
  if (hooks.before_repair) hooks.before_repair(pipeline);
  pipeline.Repair(progress);
  pipeline.WriteResult();
  return {true, {}};
}

}  // namespace corvane::regclean
