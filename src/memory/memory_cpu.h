#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace corvane::memory {

// The CPU load between two readings of the system's clocks, in percent.
// The first reading has nothing to compare with and gives 0; a failed
// reading gives 0 and keeps the previous one for the next.
class CpuSampler {
 public:
  // Reads the clocks (or, before Windows 2000, the system's own figure from
  // the registry) and returns the load in percent, 0 to 100.
  int Sample(platform::Machine& machine);

  // The load between the stored reading and `now`, then stores `now`.
  int Next(const platform::CpuTimes& now);

 private:
  int64_t previous_idle_ = 0;
  int64_t previous_system_ = 0;
};

// The load figure Windows 95/98/Me keep in the registry (4 bytes, little
// endian); 0 when it is missing or malformed.
int RegistryCpuUsage(platform::Registry& registry);

// Where that figure lives. Those systems keep it under HKEY_DYN_DATA, a root
// the later systems do not have; it is read under HKEY_LOCAL_MACHINE.
inline constexpr platform::RootKey kCpuUsageRoot = platform::RootKey::LocalMachine;
inline constexpr const char* kCpuUsageKey = "PerfStats\\StatData";
inline constexpr const char* kCpuUsageValue = "KERNEL\\CPUUsage";

}  // namespace corvane::memory
