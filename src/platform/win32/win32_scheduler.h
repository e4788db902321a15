#pragma once

#include <memory>

#include "platform/scheduler.h"

namespace corvane::platform::win32 {

// The Windows Task Scheduler (the 2.0 interfaces, Windows Vista and later):
// the jobs of its root folder. Connecting joins the calling thread to COM; the
// object is then used from that thread only.
class Win32Scheduler final : public Scheduler {
 public:
  Win32Scheduler();
  ~Win32Scheduler() override;

  SchedulerStatus Connect() override;
  SchedulerStatus ListJobNames(std::vector<std::string>& names) override;
  SchedulerStatus ReadJob(std::string_view name, ScheduledJob& job) override;
  SchedulerStatus CreateJob(const ScheduledJob& job) override;
  SchedulerStatus DeleteJob(std::string_view name) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corvane::platform::win32
