#pragma once

#include <chrono>

#include "platform/value_types.h"

namespace corvane::platform::sim {

// The simulated machine has no time zone: a time point's calendar fields are
// its local time. Host file times are read the same way.
using LocalMs = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

DateTime ToDateTime(LocalMs t);
LocalMs ToTimePoint(const DateTime& d);

}  // namespace corvane::platform::sim
