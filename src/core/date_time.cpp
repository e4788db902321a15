#include "core/date_time.h"

#include <cmath>
#include <cstdio>

namespace corvane::core {
namespace {

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468 + 25569;  // 25569 = 1970-01-01
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z -= 25569;
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

double DateTime::ToSerial() const {
  const double days = static_cast<double>(DaysFromCivil(year, month, day));
  const double time =
      (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  // Before 1899-12-30 the fraction counts away from zero, as the serial form has it.
  return days >= 0 ? days + time : days - time;
}

DateTime DateTime::FromSerial(double serial) {
  DateTime t;
  double whole = std::trunc(serial);
  double frac = std::fabs(serial - whole);
  long long ms = std::llround(frac * 86400000.0);
  if (ms >= 86400000LL) {
    ms -= 86400000LL;
    whole += serial >= 0 ? 1 : -1;
  }
  CivilFromDays(static_cast<long>(whole), t.year, t.month, t.day);
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.millisecond = static_cast<int>(ms % 1000);
  return t;
}

int DateTime::DayOfWeek() const {
  // 1899-12-30 was a Saturday.
  long days = DaysFromCivil(year, month, day);
  long dow = (days + 6) % 7;
  return static_cast<int>(dow < 0 ? dow + 7 : dow);
}

bool DateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
         second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

std::string DateTime::ToIsoText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

bool DateTime::FromIsoText(const std::string& text, DateTime& out) {
  DateTime t;
  t.hour = t.minute = t.second = 0;
  char sep = ' ';
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &t.year, &t.month, &t.day, &sep,
                      &t.hour, &t.minute, &t.second);
  if (n != 3 && n != 7) return false;
  if (n == 7 && sep != ' ' && sep != 'T') return false;
  if (n == 3) t.hour = t.minute = t.second = 0;
  t.millisecond = 0;
  if (!t.IsValid()) return false;
  out = t;
  return true;
}

std::string DateTime::ToFileStamp() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d_%02d%02d%02d", year, month, day, hour, minute,
                second);
  return buf;
}

}  // namespace corvane::core
