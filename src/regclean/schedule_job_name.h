#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/date_time.h"

namespace corvane::regclean {

// A scheduled job is named by its creation time, "mm-dd-yyyy_hhnnss". The same
// text is the job's only command-line parameter and the name of its section in
// "ScanSection.ini", so nothing of another shape is accepted as a job name
// (IsValidJobName): no quote, blank or bracket can reach the command line or
// the INI file.
std::string MakeJobName(const core::DateTime& created);

// The job a start with these command-line parameters runs: the first
// parameter, trimmed, when it is a job name. A blank parameter names no job,
// and neither does one of another shape (the program then starts as if it had
// no parameter).
std::optional<std::string> JobNameFromParams(const std::vector<std::string>& params);

// The start of a scheduled scan: on the main window's first activation, when
// the program was started by a job, it waits kDelayMs, opens the registry
// cleaner and scans the sections stored under the job's name.
class JobStart {
 public:
  static constexpr unsigned kDelayMs = 100;

  explicit JobStart(std::optional<std::string> job) : job_(std::move(job)) {}

  // Called on every activation; true only on the first one, and only when a
  // job started the program.
  bool OnActivate() {
    const bool first = !activated_;
    activated_ = true;
    return first && job_.has_value();
  }
  const std::optional<std::string>& job() const { return job_; }

 private:
  std::optional<std::string> job_;
  bool activated_ = false;
};

}  // namespace corvane::regclean
