#include "regclean/schedule_job_name.h"

#include <cstdio>

#include "app/shared_functions.h"
#include "regclean/section_selection.h"

namespace corvane::regclean {
std::string MakeJobName(const core::DateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d_%02d%02d%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return buf;
}

std::optional<std::string> JobNameFromParams(const std::vector<std::string>& params) {
  if (params.empty()) return std::nullopt;
  std::string name = app::Trim(params.front());
  if (!IsValidJobName(name)) return std::nullopt;
  return name;
}

}  // namespace corvane::regclean
