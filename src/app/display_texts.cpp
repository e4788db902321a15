#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/shared_functions.h"

namespace corvane::app {
namespace {

std::string Printf(const char* format, auto... args) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

}  // namespace

std::string TimeAgoText(const core::DateTime& then, const core::DateTime& now) {
  // Rounded to whole milliseconds so that 59 s never reads as 58.999 s.
  const long long ms = std::llabs(std::llround((now.ToSerial() - then.ToSerial()) * 86400000.0));
  static constexpr struct {
    long long unit_ms;
    const char* one;
    const char* many;
  } kUnits[] = {
      {2629800000LL, "%lld Month Ago", "%lld Months Ago"},  // 30.4375 days
      {604800000LL, "%lld Week Ago", "%lld Weeks Ago"},
      {86400000LL, "%lld Day Ago", "%lld Days Ago"},
      {3600000LL, "%lld Hour Ago", "%lld Hours Ago"},
      {60000LL, "%lld Minute Ago", "%lld Minutes Ago"},
  };
  for (const auto& u : kUnits) {
    const long long count = ms / u.unit_ms;
    if (count != 0) return Printf(count < 2 ? u.one : u.many, count);
  }
  const long long seconds = ms / 1000;
  return Printf(seconds < 2 ? "%lld Second Ago" : "%lld Seconds Ago", seconds);
}

std::string UserKnownKeyPath(std::string_view path, std::string_view user_sid) {
  constexpr std::string_view kUsers = "HKEY_USERS\\";
  if (user_sid.empty() || path.size() < kUsers.size() ||
      !core::SameText(path.substr(0, kUsers.size()), kUsers))
    return std::string(path);
  std::string_view rest = path.substr(kUsers.size());
  const size_t end = rest.find('\\');
  const std::string_view hive = rest.substr(0, end);
  const std::string_view below = end == std::string_view::npos ? "" : rest.substr(end);
  if (core::SameText(hive, user_sid)) return "HKEY_CURRENT_USER" + std::string(below);
  if (hive.size() == user_sid.size() + 8 &&
      core::SameText(hive.substr(0, user_sid.size()), user_sid) &&
      core::SameText(hive.substr(user_sid.size()), "_Classes"))
    return "HKEY_CURRENT_USER\\Software\\Classes" + std::string(below);
  return std::string(path);
}

std::string LongDateText(const core::DateTime& t) {
  static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  if (t.month < 1 || t.month > 12) return {};
  const bool pm = t.hour >= 12;
  const int hour = t.hour > 12 ? t.hour - 12 : t.hour;
  return Printf("%s,  %s %d, %d,  at %d:%d:%d %s", kDays[t.DayOfWeek()], kMonths[t.month - 1],
                t.day, t.year, hour, t.minute, t.second, pm ? "PM" : "AM");
}

namespace {

constexpr const char* kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string ShortDayText(const core::DateTime& t) {
  if (t.month < 1 || t.month > 12) return {};
  return Printf("%s %d, %d", kShortMonths[t.month - 1], t.day, t.year);
}

std::string ShortDateTimeText(const core::DateTime& t) {
  if (t.month < 1 || t.month > 12) return {};
  const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return Printf("%s, %s, %d:%02d:%02d %s", kShortDays[t.DayOfWeek()], ShortDayText(t).c_str(), hour,
                t.minute, t.second, t.hour >= 12 ? "PM" : "AM");
}

std::string FormatSize(uint64_t bytes) {
  constexpr uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
  const double b = static_cast<double>(bytes);
  if (bytes < kKB) return Printf("%llu Byte", static_cast<unsigned long long>(bytes));
  if (bytes < kMB) return Trim(Printf("%6.1f KB", b / kKB));
  if (bytes < kGB) return Trim(Printf("%6.1f MB", b / kMB));
  return Trim(Printf("%4.1f GB", b / kGB));
}

}  // namespace corvane::app
