#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "platform/scheduler.h"

namespace corvane::regclean {

// The "Type" combo of the timing page; the index is the combo's.
enum class ScheduleType : int { Daily = 0, Weekly = 1, Monthly = 2 };

// What the timing page holds: the type, the start time and the value of the
// type's "Every" field (days for Daily, weeks for Weekly, the day of the
// month for Monthly), plus the checked day boxes of the weekly group.
struct JobTiming {
  ScheduleType type = ScheduleType::Daily;
  int hour = 0;
  int minute = 0;
  int every = 1;
  uint16_t weekdays = platform::kMonday;  // day bits as the weekly trigger has them
};

// The "Every" field's range for a type: 1-365 days, 1-56 weeks, day 1-31.
int MaxEvery(ScheduleType type);
int ClampEvery(ScheduleType type, int value);

// The job's one trigger: begins on `today` at the page's hour and minute and
// never ends. A weekly trigger always runs on Monday as well as on the checked
// days. The "Every" value is clamped to its range.
platform::JobTrigger BuildTrigger(const JobTiming& timing, const core::DateTime& today);

// "Daily", "Weekly", "Monthly"; "" for a kind this program never makes.
std::string TypeText(platform::TriggerKind kind);
std::optional<ScheduleType> ParseTypeText(std::string_view text);  // case-insensitive
// Times and dates as the pages show them: "hh:nn" (24 h) and "yyyy-mm-dd".
std::string TimeText(int hour, int minute);
std::string DateText(const core::DateTime& t);
// The checked day names "Mon" .. "Sun" in that order, joined by ",".
std::string WeekdayNames(uint16_t weekdays);

// The description line under the timing fields ("At 09:30 every day,
// starting 2024-03-15").
std::string DescriptionText(const JobTiming& timing, const core::DateTime& today);

}  // namespace corvane::regclean
