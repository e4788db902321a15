/*
 * Trims the working set of every listed process and turns the outcome into the user's message.
 * TrimWorkingSets takes a process snapshot and opens all the processes before any trim. It reports
 * their count through on_listed, then trims them one by one. Each process lands in exactly one of
 * trimmed, not_opened or not_trimmed. OptimizeMessage phrases that TrimReport.
 */
#include "memory/memory_optimize.h"

#include <memory>
#include <vector>

namespace corvane::memory {
namespace {

struct OpenedEntry {
  platform::ProcessEntry process;
  std::unique_ptr<platform::OpenedProcess> handle;  // null: could not be opened
};

// Gives "1 process" but "0 processes" and "3 processes".
std::string Processes(int count) {
  return std::to_string(count) + (count == 1 ? " process" : " processes");
}

}  // namespace

TrimReport TrimWorkingSets(platform::Processes& processes, core::ProgressSink& progress,
                           const std::function<void(int count)>& on_listed) {
  TrimReport report;
  std::vector<platform::ProcessEntry> listed;
  report.snapshot = processes.Snapshot(listed);
  // On a failed snapshot every count stays 0, on_listed is not called and progress never ticks.
  if (!report.snapshot.ok()) return report;

  std::vector<OpenedEntry> entries;
  entries.reserve(listed.size());
  for (platform::ProcessEntry& process : listed) {
    // Id 0 is the idle process: not a program, nothing to trim or open.
    if (process.id == 0) continue;
    auto handle = processes.Open(process.id, platform::ProcessAccess::All);
    // The narrower access is tried only when full access fails. A process that opens with neither
    // is still kept, with a null handle, so it is counted below.
    if (!handle) handle = processes.Open(process.id, platform::ProcessAccess::QueryAndRead);
    entries.push_back({std::move(process), std::move(handle)});
  }
  // The idle process is left out, so this count equals the number of progress ticks to come.
  report.processes = static_cast<int>(entries.size());
  if (on_listed) on_listed(report.processes);

  for (OpenedEntry& entry : entries) {
    if (!entry.handle)
      ++report.not_opened;
    else if (entry.handle->TrimWorkingSet().ok())
      ++report.trimmed;
    else
      ++report.not_trimmed;
    // Every entry ticks, including ones that could not be opened, so the progress reaches
    // report.processes.
    progress.Tick();
  }
  return report;  // entries, and with them every handle, are closed here
}

std::string OptimizeMessage(const TrimReport& report) {
  if (!report.snapshot.ok())
    return "The running processes could not be listed (Windows error " +
           std::to_string(report.snapshot.error) + "); no memory was freed.";
  // This also holds when the snapshot listed nothing but the idle process, since 0 trimmed equals
  // 0 processes.
  if (report.all_trimmed()) return std::string(kOptimizedText);
  // Example: 10 listed, 7 trimmed, 2 not opened and 1 refused gives "Trimmed the working sets of 7
  // of 10 processes. 2 processes could not be opened. 1 process refused the trim."
  std::string text = "Trimmed the working sets of " + std::to_string(report.trimmed) + " of " +
                     Processes(report.processes) + ".";
  if (report.not_opened > 0) text += " " + Processes(report.not_opened) + " could not be opened.";
  if (report.not_trimmed > 0) text += " " + Processes(report.not_trimmed) + " refused the trim.";
  return text;
}

}  // namespace corvane::memory
