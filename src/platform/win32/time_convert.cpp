#include "platform/win32/time_convert.h"

namespace corvane::platform::win32 {

DateTime FromSystemTime(const SYSTEMTIME& time) {
  DateTime t;
  t.year = time.wYear;
  t.month = time.wMonth;
  t.day = time.wDay;
  t.hour = time.wHour;
  t.minute = time.wMinute;
  t.second = time.wSecond;
  t.millisecond = time.wMilliseconds;
  return t;
}

DateTime LocalFromFileTime(const FILETIME& utc) {
  SYSTEMTIME universal, local;
  if (!FileTimeToSystemTime(&utc, &universal)) return DateTime{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
    return FromSystemTime(universal);
  return FromSystemTime(local);
}

}  // namespace corvane::platform::win32
