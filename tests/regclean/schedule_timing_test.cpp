#include "regclean/schedule_timing.h"

#include <gtest/gtest.h>

#include "regclean/schedule_job_name.h"
#include "regclean/section_selection.h"

namespace corvane::regclean {
namespace {

using core::DateTime;
using platform::JobTrigger;
using platform::TriggerKind;

const DateTime kToday{2024, 3, 15, 16, 45, 10};

TEST(ScheduleTrigger, BuildsTheRecordOfEachType) {
  struct Case {
    const char* what;
    JobTiming timing;
    TriggerKind kind;
    int days_interval, weeks_interval;
    uint16_t days_of_week;
    uint32_t days_of_month;
    uint16_t months;
  };
  const Case cases[] = {
      {"daily every 3 days", {ScheduleType::Daily, 9, 30, 3, 0}, TriggerKind::Daily, 3, 0, 0, 0, 0},
      {"weekly, only Wed checked, runs Mon and Wed",
       {ScheduleType::Weekly, 9, 30, 2, platform::kWednesday},
       TriggerKind::Weekly,
       0,
       2,
       platform::kMonday | platform::kWednesday,
       0,
       0},
      {"weekly, nothing checked, still runs Mon",
       {ScheduleType::Weekly, 9, 30, 1, 0},
       TriggerKind::Weekly,
       0,
       1,
       platform::kMonday,
       0,
       0},
      {"weekly Sat and Sun",
       {ScheduleType::Weekly, 9, 30, 1, platform::kSaturday | platform::kSunday},
       TriggerKind::Weekly,
       0,
       1,
       platform::kMonday | platform::kSaturday | platform::kSunday,
       0,
       0},
      {"monthly day 5 of every month",
       {ScheduleType::Monthly, 9, 30, 5, 0},
       TriggerKind::MonthlyDate,
       0,
       0,
       0,
       0x10,
       0x0FFF},
      {"monthly day 31",
       {ScheduleType::Monthly, 9, 30, 31, 0},
       TriggerKind::MonthlyDate,
       0,
       0,
       0,
       0x40000000,
       0x0FFF},
      // The "Every" fields are clamped to 1-365, 1-56 and 1-31.
      {"daily 0 clamps to 1",
       {ScheduleType::Daily, 9, 30, 0, 0},
       TriggerKind::Daily,
       1,
       0,
       0,
       0,
       0},
      {"daily 400 clamps to 365",
       {ScheduleType::Daily, 9, 30, 400, 0},
       TriggerKind::Daily,
       365,
       0,
       0,
       0,
       0},
      {"weekly 57 clamps to 56",
       {ScheduleType::Weekly, 9, 30, 57, platform::kMonday},
       TriggerKind::Weekly,
       0,
       56,
       platform::kMonday,
       0,
       0},
      {"monthly 32 clamps to 31",
       {ScheduleType::Monthly, 9, 30, 32, 0},
       TriggerKind::MonthlyDate,
       0,
       0,
       0,
       0x40000000,
       0x0FFF},
      {"monthly -3 clamps to 1",
       {ScheduleType::Monthly, 9, 30, -3, 0},
       TriggerKind::MonthlyDate,
       0,
       0,
       0,
       0x1,
       0x0FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const JobTrigger t = BuildTrigger(c.timing, kToday);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.days_interval, c.days_interval);
    EXPECT_EQ(t.weeks_interval, c.weeks_interval);
    EXPECT_EQ(t.days_of_week, c.days_of_week);
    EXPECT_EQ(t.days_of_month, c.days_of_month);
    EXPECT_EQ(t.months, c.months);
    // Begins today at the chosen hour and minute and never ends.
    EXPECT_EQ(t.begin, (DateTime{2024, 3, 15, 9, 30, 0}));
    EXPECT_FALSE(t.has_end);
  }
}

TEST(ScheduleTrigger, EveryFieldRanges) {
  EXPECT_EQ(ClampEvery(ScheduleType::Daily, 366), 365);
  EXPECT_EQ(ClampEvery(ScheduleType::Weekly, 56), 56);
  EXPECT_EQ(ClampEvery(ScheduleType::Weekly, 0), 1);
  EXPECT_EQ(ClampEvery(ScheduleType::Monthly, 31), 31);
}

TEST(ScheduleTexts, DescriptionOfEachType) {
  struct Case {
    JobTiming timing;
    const char* text;
  };
  const Case cases[] = {
      {{ScheduleType::Daily, 9, 5, 1, 0}, "At 09:05 every day, starting 2024-03-15"},
      {{ScheduleType::Daily, 21, 0, 3, 0}, "At 21:00 every 3 days, starting 2024-03-15"},
      {{ScheduleType::Weekly, 9, 5, 1, platform::kMonday},
       "At 09:05 every Mon of every week, starting 2024-03-15"},
      // Checked days in Mon..Sun order, whatever the bit order.
      {{ScheduleType::Weekly, 9, 5, 2,
        platform::kSunday | platform::kWednesday | platform::kMonday},
       "At 09:05 every Mon,Wed,Sun of every 2 weeks, starting 2024-03-15"},
      {{ScheduleType::Monthly, 0, 0, 5, 0},
       "At 00:00 on day 5 of every month, starting 2024-03-15"},
      {{ScheduleType::Daily, 9, 5, 999, 0}, "At 09:05 every 365 days, starting 2024-03-15"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescriptionText(c.timing, kToday), c.text);
}

TEST(ScheduleTexts, TypeTexts) {
  EXPECT_EQ(TypeText(TriggerKind::Daily), "Daily");
  EXPECT_EQ(TypeText(TriggerKind::Weekly), "Weekly");
  EXPECT_EQ(TypeText(TriggerKind::MonthlyDate), "Monthly");
  EXPECT_EQ(TypeText(TriggerKind::Other), "");
  EXPECT_EQ(ParseTypeText("WEEKLY"), ScheduleType::Weekly);
  EXPECT_EQ(ParseTypeText("yearly"), std::nullopt);
}

TEST(JobName, IsTheCreationTime) {
  EXPECT_EQ(MakeJobName({2024, 3, 5, 7, 8, 9}), "03-05-2024_070809");
  EXPECT_TRUE(IsValidJobName(MakeJobName({2024, 12, 31, 23, 59, 59})));
}

TEST(JobStart, RunsTheJobOnTheFirstActivationOnly) {
  JobStart start(JobNameFromParams({"  03-05-2024_070809 ", "ignored"}));
  ASSERT_TRUE(start.job().has_value());
  EXPECT_EQ(*start.job(), "03-05-2024_070809");
  EXPECT_TRUE(start.OnActivate());
  EXPECT_FALSE(start.OnActivate());
}

TEST(JobStart, NoJobWithoutAParameterOfTheJobForm) {
  const std::vector<std::vector<std::string>> params = {
      {}, {"   "}, {""}, {"Scan"}, {"/s"}, {"03-05-2024]\r\n[Scan]"}, {"03-05-2024_070809\" /x"}};
  for (const auto& p : params) {
    JobStart start(JobNameFromParams(p));
    EXPECT_FALSE(start.job().has_value());
    EXPECT_FALSE(start.OnActivate());
  }
}

}  // namespace
}  // namespace corvane::regclean
