#include "memory/memory_cpu.h"

#include <algorithm>
#include <cmath>

namespace corvane::memory {

int CpuSampler::Sample(platform::Machine& machine) {
  if (machine.system.Version().major < 5) return RegistryCpuUsage(machine.registry);
  platform::CpuTimes now;
  if (!machine.load.QueryCpuTimes(now).ok()) return 0;
  return Next(now);
}

int CpuSampler::Next(const platform::CpuTimes& now) {
  const bool has_previous = previous_idle_ != 0;
  const int64_t idle = now.idle_time - previous_idle_;
  const int64_t elapsed = now.system_time - previous_system_;
  previous_idle_ = now.idle_time;
  previous_system_ = now.system_time;
  // No time passed or no processor reported: there is no load to speak of,
  // and dividing by it would give infinity.
  if (!has_previous || elapsed <= 0 || now.processors == 0) return 0;
  const double load =
      100.0 - (static_cast<double>(idle) / static_cast<double>(elapsed)) * 100.0 / now.processors +
      0.5;
  // nearbyint rounds halves to even in the default rounding mode. Clock
  // granularity can put a reading a little outside 0..100.
  return static_cast<int>(std::clamp(std::nearbyint(load), 0.0, 100.0));
}

int RegistryCpuUsage(platform::Registry& registry) {
  auto key = registry.OpenRead(kCpuUsageRoot, kCpuUsageKey);
  if (!key) return 0;
  const auto value = key->Read(kCpuUsageValue);
  if (!value || value->data.size() < 4) return 0;
  uint32_t usage = 0;
  for (int i = 0; i < 4; ++i) usage |= static_cast<uint32_t>(value->data[i]) << (8 * i);
  return static_cast<int>(std::min<uint32_t>(usage, 100));
}

}  // namespace corvane::memory
