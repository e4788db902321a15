#pragma once

#include <filesystem>
#include <string>

#include "platform/sim/sim_scheduler.h"

namespace corvane::platform::sim {

// The jobs of a simulated scheduler kept in a machine folder's "scheduler.ini",
// so that jobs made by one run of the CLI are there for the next. One section
// per job ("Job1", "Job2" ...) with its fields, and per trigger i the keys
// "Trigger<i>.Kind", ".Begin", ".End", ".DaysInterval", ".WeeksInterval",
// ".DaysOfWeek", ".DaysOfMonth" and ".Months".
inline constexpr char kSchedulerFileName[] = "scheduler.ini";

// A missing file is an empty scheduler. Returns false, with error set, for a
// file that cannot be read or a job the scheduler would refuse.
bool LoadSchedulerFile(const std::filesystem::path& file, SimScheduler& scheduler,
                       std::string& error);
bool SaveSchedulerFile(const std::filesystem::path& file, const SimScheduler& scheduler,
                       std::string& error);

}  // namespace corvane::platform::sim
