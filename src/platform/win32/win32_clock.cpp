#include "platform/win32/win32_clock.h"

#include "platform/win32/win.h"

#include "platform/win32/time_convert.h"

namespace corvane::platform::win32 {

DateTime Win32Clock::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FromSystemTime(now);
}

uint64_t Win32Clock::TickCountMs() {
  return GetTickCount64();
}

void Win32Clock::SleepMs(uint32_t ms) {
  Sleep(ms);
}

}  // namespace corvane::platform::win32
