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

DateTime Win32Clock::LocalFromUtc(const DateTime& utc) {
  SYSTEMTIME in{};
  in.wYear = static_cast<WORD>(utc.year);
  in.wMonth = static_cast<WORD>(utc.month);
  in.wDay = static_cast<WORD>(utc.day);
  in.wHour = static_cast<WORD>(utc.hour);
  in.wMinute = static_cast<WORD>(utc.minute);
  in.wSecond = static_cast<WORD>(utc.second);
  in.wMilliseconds = static_cast<WORD>(utc.millisecond);
  SYSTEMTIME local;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &in, &local)) return utc;
  return FromSystemTime(local);
}

}  // namespace corvane::platform::win32
