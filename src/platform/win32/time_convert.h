#pragma once

#include "platform/win32/win.h"

#include "platform/value_types.h"

namespace corvane::platform::win32 {

DateTime FromSystemTime(const SYSTEMTIME& time);
// A UTC file time as local time, with the daylight rule of that date.
DateTime LocalFromFileTime(const FILETIME& utc);

}  // namespace corvane::platform::win32
