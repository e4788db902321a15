#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "headless/cli_runner.h"

namespace corvane::cli {

// "corvane-cli [--machine DIR] schedule list|add|remove ...": the scheduled
// scans of this PC (the Task Scheduler) or of a machine folder (its
// "scheduler.ini"). Returns the exit status, or -1 when argv is not a schedule
// command, so the other commands go on as before. add and remove on a
// machine folder hold it with lock_folder first, as every writing command
// does (see headless::FolderLocker); list reads it and writes nothing.
int RunScheduleCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
                   const headless::FolderLocker& lock_folder = {});

}  // namespace corvane::cli
