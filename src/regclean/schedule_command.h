#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "regclean/schedule_jobs.h"

namespace corvane::regclean {

// `corvane-cli schedule list|add|remove`, over any scheduler:
//   schedule list
//   schedule add daily|weekly|monthly [--time hh:nn] [--every N] [--days Mon,Wed,...]
//                [--sections all|N,N,...]
//   schedule remove NAME | --all
// `args` are the words after "schedule". Returns the exit code: 0 done,
// 1 the scheduler or the selection file failed, 2 a usage error.
int RunScheduleCommand(const std::vector<std::string>& args, ScheduledJobs& jobs,
                       platform::Clock& clock, std::ostream& out, std::ostream& err);

}  // namespace corvane::regclean
