#pragma once

#include "platform/clock.h"
#include "platform/sim/sim_time.h"

namespace corvane::platform::sim {

// A clock that only moves when told: by the test, or by SleepMs, which
// advances both the tick count and the time of day instead of waiting.
class SimClock final : public Clock {
 public:
  SimClock();  // 2024-03-15 10:00:00, tick count 1,000,000

  DateTime Now() override { return ToDateTime(now_); }
  DateTime UtcNow() const { return ToDateTime(now_ - std::chrono::minutes(utc_offset_minutes_)); }
  uint64_t TickCountMs() override { return tick_; }
  void SleepMs(uint32_t ms) override;
  // Local time is UTC plus the offset set here (0 by default).
  DateTime LocalFromUtc(const DateTime& utc) override;
  void SetUtcOffsetMinutes(int minutes) { utc_offset_minutes_ = minutes; }

  void SetNow(const DateTime& local_time) { now_ = ToTimePoint(local_time); }
  void SetTickCount(uint64_t ms) { tick_ = ms; }
  void Advance(uint64_t ms);
  uint64_t slept_ms() const { return slept_; }  // total asked for through SleepMs

 private:
  LocalMs now_;
  uint64_t tick_ = 1000000;
  uint64_t slept_ = 0;
  int utc_offset_minutes_ = 0;
};

// The host's local time now, to the second: where a loaded machine's clock
// starts unless its folder fixes a time.
DateTime HostLocalNow();

}  // namespace corvane::platform::sim
