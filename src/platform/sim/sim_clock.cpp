#include "platform/sim/sim_clock.h"

#include <ctime>

namespace corvane::platform::sim {

DateTime HostLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

SimClock::SimClock() : now_(ToTimePoint(DateTime{2024, 3, 15, 10, 0, 0, 0})) {}

void SimClock::SleepMs(uint32_t ms) {
  slept_ += ms;
  Advance(ms);
}

void SimClock::Advance(uint64_t ms) {
  tick_ += ms;
  now_ += std::chrono::milliseconds(ms);
}

DateTime SimClock::LocalFromUtc(const DateTime& utc) {
  return ToDateTime(ToTimePoint(utc) + std::chrono::minutes(utc_offset_minutes_));
}

}  // namespace corvane::platform::sim
