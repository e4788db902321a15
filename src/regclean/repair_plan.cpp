#include "regclean/repair_plan.h"

namespace corvane::regclean {

std::vector<PlannedRepair> PlanRepairs(std::span<const SectionCheck> checks,
                                       const SectionContents& contents) {
  std::vector<PlannedRepair> plan;
  for (int number = 1; number <= kSectionCount; ++number) {
    const SectionCheck* check = FindCheck(checks, number);
    const ProblemRecords& section = contents.Section(number);
    for (int i = 0; i < section.Count(); ++i) {
      const ProblemRecord& rec = section.Items(i).Content;
      if (!rec.Selected) continue;
      PlannedRepair p;
      p.section = number;
      p.index = i;
      if (check && check->repair) {
        p.step = check->repair(rec);
      } else {
        p.step.name = rec.KeyPath;
        p.step.refused = "this section cannot be repaired yet";
      }
      plan.push_back(std::move(p));
    }
  }
  return plan;
}

std::string RepairStatusText(const changes::ChangeOutcome& outcome) {
  if (outcome.succeeded()) return kRepairedSuccessfully;
  return outcome.text;
}

}  // namespace corvane::regclean
