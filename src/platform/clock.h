#pragma once

#include <cstdint>

#include "platform/value_types.h"

namespace corvane::platform {

class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  virtual DateTime Now() = 0;  // local time
  virtual uint64_t TickCountMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // A UTC time as this machine's local time, with the daylight rule of that
  // date. The default is for clocks without a time zone.
  virtual DateTime LocalFromUtc(const DateTime& utc) { return utc; }
};

}  // namespace corvane::platform
