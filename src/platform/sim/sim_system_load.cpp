#include "platform/sim/sim_system_load.h"

namespace corvane::platform::sim {
namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;
// What a failed query reports: STATUS_UNSUCCESSFUL.
constexpr uint32_t kQueryFailed = 0xC0000001u;

}  // namespace

SimSystemLoad::SimSystemLoad() {
  default_memory_ = {2048 * kMegabyte, 1024 * kMegabyte, 4096 * kMegabyte, 3072 * kMegabyte};
  default_cpu_ = {1, 0, 0};
}

template <typename T>
std::optional<T> SimSystemLoad::Next(std::deque<std::optional<T>>& script, const T& fallback) {
  if (script.empty()) return fallback;
  std::optional<T> next = script.front();
  if (script.size() > 1) script.pop_front();
  return next;
}

Status SimSystemLoad::ReadMemoryStatus(MemoryStatus& status) {
  ++memory_reads_;
  const auto next = Next(memory_, default_memory_);
  if (!next) return Status::Error(kQueryFailed);
  status = *next;
  return Status::Ok();
}

Status SimSystemLoad::QueryCpuTimes(CpuTimes& times) {
  ++cpu_reads_;
  const auto next = Next(cpu_, default_cpu_);
  if (!next) return Status::Error(kQueryFailed);
  times = *next;
  return Status::Ok();
}

void SimSystemLoad::ScriptMemory(std::optional<MemoryStatus> status) {
  memory_.push_back(status);
}

void SimSystemLoad::ScriptCpu(std::optional<CpuTimes> times) {
  cpu_.push_back(times);
}

void SimSystemLoad::ClearScripts() {
  memory_.clear();
  cpu_.clear();
}

}  // namespace corvane::platform::sim
