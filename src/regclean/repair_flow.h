#pragma once

#include <functional>
#include <string>

#include "app/settings.h"
#include "core/progress.h"
#include "platform/registry.h"
#include "regclean/repair_pipeline.h"

namespace corvane::regclean {

// Where the window and the command line differ in the repair: how the
// first-repair full backup is offered and what is shown before the repair.
struct RepairFlowHooks {
  // The first-repair full backup is due. The window shows its dialog; the
  // command line makes the backup at once. Returns whether the offer is done
  // (false when an export was tried and failed, so the next repair offers it
  // again).
  std::function<bool()> offer_first_backup;
  // The repair backup is written (or switched off); the repair starts next.
  std::function<void(const RepairPipeline&)> before_repair;
};

struct RepairFlowResult {
  bool repaired = false;  // the repair ran
  std::string error;      // why nothing was repaired
};

// The registry cleaner's repair as both front ends run it: the first-repair
// full backup when due, then the repair backup (nothing is repaired without
// it), the repair of every checked problem and the scan result file.
RepairFlowResult RunRepairFlow(RepairPipeline& pipeline, platform::Registry& registry,
                               app::AppSettings& settings, const RepairFlowHooks& hooks,
                               core::ProgressSink& progress);

}  // namespace corvane::regclean
