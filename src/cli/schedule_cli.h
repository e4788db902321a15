#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corvane::cli {

// "corvane-cli [--machine DIR] schedule list|add|remove ...": the scheduled
// scans of this PC (the Task Scheduler) or of a machine folder (its
// "scheduler.ini"). Returns the exit status, or -1 when argv is not a schedule
// command, so the other commands go on as before.
int RunScheduleCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace corvane::cli
