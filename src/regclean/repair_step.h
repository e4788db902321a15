#pragma once

#include <string>
#include <vector>

#include "formats/reg_file.h"
#include "platform/machine.h"
#include "regclean/checks/check.h"

namespace corvane::regclean {

// One checked problem on its way through the repair.
struct PlannedRepair {
  int section = 0;
  int index = 0;  // in the section's collection
  RepairStep step;
  // Set when the backup could not save what the step would remove; the
  // problem is then left alone and its outcome row says why.
  std::string backup_problem;
};

// The checked problems of every section, in section and collection order,
// with the steps their sections' repair entries give.
std::vector<PlannedRepair> PlanRepairs(std::span<const SectionCheck> checks,
                                       const SectionContents& contents);

// Reads everything the step would remove: the whole subtree of a key to be
// deleted (keys in walk order, each with all its values), or the one value.
// Nothing (and true) when it is already gone; false with reason when some of
// it exists but cannot be read.
bool CollectRemovedData(platform::Registry& registry, const RepairStep& step,
                        std::vector<formats::RegFileKey>& keys, std::string& reason);

// Performs the step: the one place the registry cleaner deletes anything.
platform::Status PerformRepairStep(platform::Machine& machine, const RepairStep& step);

// The outcome row's Status for a step's result. An item already gone counts
// as repaired.
std::string RepairStatusText(const platform::Status& status);
std::string ErrorText(const platform::Status& status);

}  // namespace corvane::regclean
