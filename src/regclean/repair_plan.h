#pragma once

#include <span>
#include <string>
#include <vector>

#include "changes/change_step.h"
#include "regclean/checks/check.h"

namespace corvane::regclean {

// One checked problem on its way through the repair.
struct PlannedRepair {
  int section = 0;
  int index = 0;  // in the section's collection
  changes::ChangeStep step;
  // Set when the backup could not save what the step would remove; the
  // problem is then left alone and its outcome row says why.
  std::string backup_problem;
};

// The checked problems of every section, in section and collection order,
// with the steps their sections' repair entries give.
std::vector<PlannedRepair> PlanRepairs(std::span<const SectionCheck> checks,
                                       const SectionContents& contents);

// The outcome row's Status for a performed step. An item already gone counts
// as repaired; a failure or refusal reads "Error: " and why.
std::string RepairStatusText(const changes::ChangeOutcome& outcome);

}  // namespace corvane::regclean
