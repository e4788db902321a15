#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/progress.h"
#include "platform/processes.h"

namespace corvane::memory {

// What trimming every process's working set did.
struct TrimReport {
  platform::Status snapshot;  // failed: no process was listed, nothing tried
  int processes = 0;          // listed
  int trimmed = 0;
  int not_opened = 0;   // neither with all access nor with query and read
  int not_trimmed = 0;  // opened, but the system refused the trim
  bool all_trimmed() const { return snapshot.ok() && trimmed == processes; }
};

inline constexpr std::string_view kOptimizedText = "Memory Optimizes Successfully!";
// The memory window's messages carry this title.
inline constexpr std::string_view kOptimizerTitle = "Optimizer";

// Lists the running processes, opens each (all access, else query and
// read), then asks the system to trim each opened one's working set as far
// as it goes, one progress tick per process; the handles are closed at the
// end. A process that cannot be opened or trimmed is passed over and counted.
// on_listed learns how many processes there are before the first trim.
TrimReport TrimWorkingSets(platform::Processes& processes, core::ProgressSink& progress,
                           const std::function<void(int count)>& on_listed = {});

// The message after a trim: the success text when every process was
// trimmed, otherwise how many were and what could not be done.
std::string OptimizeMessage(const TrimReport& report);

}  // namespace corvane::memory
