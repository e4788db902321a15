#pragma once

#include <optional>
#include <string_view>

#include "core/date_time.h"

namespace corvane::backup {

// A WMI date-time "yyyymmddHHMMSS.mmmmmmsUUU" as UTC: the fields taken by
// position, the signed offset UUU (minutes east of UTC) taken off. nullopt
// for text that does not have that form or names no real time.
std::optional<core::DateTime> ParseWmiDateTime(std::string_view text);

}  // namespace corvane::backup
