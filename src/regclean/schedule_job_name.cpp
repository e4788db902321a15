#include "regclean/schedule_job_name.h"

#include <cstdio>

namespace corvane::regclean {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string MakeJobName(const platform::DateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d_%02d%02d%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return buf;
}

bool IsJobName(std::string_view name) {
  // mm-dd-yyyy_hhnnss
  if (name.size() != 17 || name[2] != '-' || name[5] != '-' || name[10] != '_') return false;
  platform::DateTime t;
  if (!ReadDigits(name, 0, 2, t.month) || !ReadDigits(name, 3, 2, t.day) ||
      !ReadDigits(name, 6, 4, t.year) || !ReadDigits(name, 11, 2, t.hour) ||
      !ReadDigits(name, 13, 2, t.minute) || !ReadDigits(name, 15, 2, t.second)) {
    return false;
  }
  return t.IsValid();
}

std::optional<std::string> JobNameFromParams(const std::vector<std::string>& params) {
  if (params.empty()) return std::nullopt;
  std::string_view p = params.front();
  while (!p.empty() && IsBlank(p.front())) p.remove_prefix(1);
  while (!p.empty() && IsBlank(p.back())) p.remove_suffix(1);
  if (!IsJobName(p)) return std::nullopt;
  return std::string(p);
}

}  // namespace corvane::regclean
