#include <cstdio>

#include "app/shared_functions.h"

namespace corvane::app {

std::string GetCurrentUserName(platform::SystemInfo& sys) {
  return sys.UserName();
}

int DetectPlatform(platform::SystemInfo& sys) {
  return static_cast<int>(sys.Platform());
}

bool GetFirstParam(platform::SystemInfo& sys, std::string& param) {
  auto params = sys.CommandLineParams();
  param = params.empty() ? std::string() : params.front();
  return !param.empty();
}

core::DateTime FileTimeToDateTime(uint64_t file_time_utc) {
  // Whole milliseconds keep the conversion exact; the serial form would round.
  constexpr uint64_t kMsPerDay = 86400000;
  constexpr long kDays1601To1899 = 109205;  // 1601-01-01 .. 1899-12-30
  const uint64_t ms = file_time_utc / 10000;
  const long days = static_cast<long>(ms / kMsPerDay) - kDays1601To1899;
  const auto ms_of_day = static_cast<int>(ms % kMsPerDay);
  core::DateTime t = core::DateTime::FromSerial(static_cast<double>(days));
  t.hour = ms_of_day / 3600000;
  t.minute = ms_of_day / 60000 % 60;
  t.second = ms_of_day / 1000 % 60;
  t.millisecond = ms_of_day % 1000;
  return t;
}

std::string WideCharHex(char16_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x,%02x,", c & 0xFF, c >> 8);
  return buf;
}

}  // namespace corvane::app
