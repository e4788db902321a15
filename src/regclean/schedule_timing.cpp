#include "regclean/schedule_timing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace corvane::regclean {
namespace {

using platform::TriggerKind;

struct DayName {
  uint16_t bit;
  const char* name;
};
// The order the description lists them in.
constexpr DayName kDayNames[] = {
    {platform::kMonday, "Mon"},   {platform::kTuesday, "Tue"}, {platform::kWednesday, "Wed"},
    {platform::kThursday, "Thu"}, {platform::kFriday, "Fri"},  {platform::kSaturday, "Sat"},
    {platform::kSunday, "Sun"},
};

template <typename... Args>
std::string Format(const char* pattern, Args... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, args...);
  return buf;
}

}  // namespace

int MaxEvery(ScheduleType type) {
  switch (type) {
    case ScheduleType::Daily:
      return 365;
    case ScheduleType::Weekly:
      return 56;
    case ScheduleType::Monthly:
      return 31;
  }
  return 1;
}

int ClampEvery(ScheduleType type, int value) {
  return std::clamp(value, 1, MaxEvery(type));
}

platform::JobTrigger BuildTrigger(const JobTiming& timing, const core::DateTime& today) {
  platform::JobTrigger t;
  t.begin = core::DateTime{today.year, today.month, today.day, std::clamp(timing.hour, 0, 23),
                               std::clamp(timing.minute, 0, 59)};
  const int every = ClampEvery(timing.type, timing.every);
  switch (timing.type) {
    case ScheduleType::Daily:
      t.kind = TriggerKind::Daily;
      t.days_interval = every;
      break;
    case ScheduleType::Weekly:
      t.kind = TriggerKind::Weekly;
      t.weeks_interval = every;
      t.days_of_week = static_cast<uint16_t>(platform::kMonday | (timing.weekdays & 0x7F));
      break;
    case ScheduleType::Monthly:
      t.kind = TriggerKind::MonthlyDate;
      t.days_of_month = 1u << (every - 1);
      t.months = platform::kEveryMonth;
      break;
  }
  return t;
}

std::string TypeText(TriggerKind kind) {
  switch (kind) {
    case TriggerKind::Daily:
      return "Daily";
    case TriggerKind::Weekly:
      return "Weekly";
    case TriggerKind::MonthlyDate:
      return "Monthly";
    default:
      return "";
  }
}

std::optional<ScheduleType> ParseTypeText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "daily") return ScheduleType::Daily;
  if (lower == "weekly") return ScheduleType::Weekly;
  if (lower == "monthly") return ScheduleType::Monthly;
  return std::nullopt;
}

std::string TimeText(int hour, int minute) {
  return Format("%02d:%02d", hour, minute);
}

std::string DateText(const core::DateTime& t) {
  return Format("%04d-%02d-%02d", t.year, t.month, t.day);
}

std::string WeekdayNames(uint16_t weekdays) {
  std::string names;
  for (const auto& day : kDayNames) {
    if ((weekdays & day.bit) == 0) continue;
    if (!names.empty()) names += ',';
    names += day.name;
  }
  return names;
}

std::string DescriptionText(const JobTiming& timing, const core::DateTime& today) {
  const std::string time = TimeText(timing.hour, timing.minute);
  const std::string date = DateText(today);
  const int every = ClampEvery(timing.type, timing.every);
  switch (timing.type) {
    case ScheduleType::Daily:
      if (every == 1) return Format("At %s every day, starting %s", time.c_str(), date.c_str());
      return Format("At %s every %d days, starting %s", time.c_str(), every, date.c_str());
    case ScheduleType::Weekly: {
      const std::string days = WeekdayNames(timing.weekdays);
      if (every == 1) {
        return Format("At %s every %s of every week, starting %s", time.c_str(), days.c_str(),
                      date.c_str());
      }
      return Format("At %s every %s of every %d weeks, starting %s", time.c_str(), days.c_str(),
                    every, date.c_str());
    }
    case ScheduleType::Monthly:
      return Format("At %s on day %d of every month, starting %s", time.c_str(), every,
                    date.c_str());
  }
  return "";
}

}  // namespace corvane::regclean
