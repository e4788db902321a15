#pragma once

#include <deque>
#include <optional>

#include "platform/system_load.h"

namespace corvane::platform::sim {

// Replays scripted figures: each reading takes the next scripted one, and
// the last stays once the script is used up. A scripted failure (nullopt)
// fails that reading. By default the machine has 2 GB of memory, half of it
// free, a 4 GB page file with 3 GB free, and one idle processor.
class SimSystemLoad final : public SystemLoad {
 public:
  SimSystemLoad();

  Status ReadMemoryStatus(MemoryStatus& status) override;
  Status QueryCpuTimes(CpuTimes& times) override;

  void ScriptMemory(std::optional<MemoryStatus> status);
  void ScriptCpu(std::optional<CpuTimes> times);
  // Forgets the scripted readings (the defaults answer until the next script).
  void ClearScripts();

  int memory_reads() const { return memory_reads_; }
  int cpu_reads() const { return cpu_reads_; }

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& script, const T& fallback);

  std::deque<std::optional<MemoryStatus>> memory_;
  std::deque<std::optional<CpuTimes>> cpu_;
  MemoryStatus default_memory_;
  CpuTimes default_cpu_;
  int memory_reads_ = 0;
  int cpu_reads_ = 0;
};

}  // namespace corvane::platform::sim
