#pragma once

#include <cstdint>
#include <string>

namespace corvane::core {

// A local calendar time. Arithmetic goes through the serial form: days since
// 1899-12-30 with the time of day as the fraction, the form the date texts and
// "time ago" rules are written against.
struct DateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  double ToSerial() const;
  static DateTime FromSerial(double serial);
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;
  bool IsValid() const;

  // "yyyy-mm-dd hh:nn:ss", the one form used in the files we write.
  std::string ToIsoText() const;
  // Reads the ISO form (a "T" separator and a missing time part are accepted).
  static bool FromIsoText(const std::string& text, DateTime& out);
  // "yyyymmdd_hhnnss", used in backup file names.
  std::string ToFileStamp() const;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace corvane::core
