#pragma once

#include "platform/clock.h"

namespace corvane::platform::win32 {

class Win32Clock : public Clock {
 public:
  DateTime Now() override;
  uint64_t TickCountMs() override;
  void SleepMs(uint32_t ms) override;
  DateTime LocalFromUtc(const DateTime& utc) override;
};

}  // namespace corvane::platform::win32
