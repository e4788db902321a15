#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scheduler.h"

namespace corvane::platform::sim {

// A task scheduler in memory. Names compare case-insensitively, as the real
// one's do; a record the real scheduler would refuse (no program, a trigger
// without its interval or days) is refused here too.
class SimScheduler final : public Scheduler {
 public:
  // Failure switches: a non-zero code makes the call fail with it. Per-name
  // switches take the job name (case-insensitive); "*" matches every job.
  struct Failures {
    uint32_t connect = 0;
    uint32_t list = 0;
    uint32_t create = 0;
    std::map<std::string, uint32_t> read;
    std::map<std::string, uint32_t> remove;
  };
  Failures failures;

  SchedulerStatus Connect() override;
  SchedulerStatus ListJobNames(std::vector<std::string>& names) override;
  SchedulerStatus ReadJob(std::string_view name, ScheduledJob& job) override;
  SchedulerStatus CreateJob(const ScheduledJob& job) override;
  SchedulerStatus DeleteJob(std::string_view name) override;

  // Test access, independent of the switches and the connection.
  const std::vector<ScheduledJob>& jobs() const { return jobs_; }
  const ScheduledJob* Find(std::string_view name) const;
  bool connected() const { return connected_; }
  int connect_calls() const { return connect_calls_; }

  // Checks a record as the real scheduler would on registration.
  static bool IsValidJob(const ScheduledJob& job);

 private:
  static uint32_t Switch(const std::map<std::string, uint32_t>& map, std::string_view name);

  std::vector<ScheduledJob> jobs_;  // in creation order
  bool connected_ = false;
  int connect_calls_ = 0;
};

}  // namespace corvane::platform::sim
