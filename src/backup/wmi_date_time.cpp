#include "backup/wmi_date_time.h"

namespace corvane::backup {
namespace {

bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<core::DateTime> ParseWmiDateTime(std::string_view text) {
  if (text.size() != 25 || text[14] != '.' || (text[21] != '+' && text[21] != '-'))
    return std::nullopt;
  core::DateTime t;
  int micro = 0;
  int offset = 0;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 4, 2, t.month) || !Digits(text, 6, 2, t.day) ||
      !Digits(text, 8, 2, t.hour) || !Digits(text, 10, 2, t.minute) ||
      !Digits(text, 12, 2, t.second) || !Digits(text, 15, 6, micro) || !Digits(text, 22, 3, offset))
    return std::nullopt;
  t.millisecond = micro / 1000;
  if (!t.IsValid()) return std::nullopt;
  if (text[21] == '-') offset = -offset;
  return core::DateTime::FromSerial(t.ToSerial() - offset / 1440.0);
}

}  // namespace corvane::backup
