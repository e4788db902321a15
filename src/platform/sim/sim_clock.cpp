#include "platform/sim/sim_clock.h"

namespace corvane::platform::sim {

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
