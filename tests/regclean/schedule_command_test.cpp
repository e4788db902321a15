#include "regclean/schedule_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "regclean/schedule_fixture.h"

namespace corvane::regclean {
namespace {

using testing::ScheduleMachine;

constexpr char kProgram[] = "C:\\Program Files\\Corvane\\Corvane.exe";

struct CommandRun {
  int code;
  std::string out, err;
};

CommandRun Schedule(ScheduleMachine& m, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunScheduleCommand(args, m.jobs, m.clock, out, err);
  return {code, out.str(), err.str()};
}

TEST(ScheduleCommand, AddListRemove) {
  ScheduleMachine m;
  CommandRun r = Schedule(m, {"add", "weekly", "--time", "07:05", "--days", "wed,Fri", "--every",
                              "2", "--sections", "1,3"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "03-15-2024_093012\tAt 07:05 every Wed,Fri of every 2 weeks, starting 2024-03-15\n");
  const platform::ScheduledJob* job = m.scheduler.Find("03-15-2024_093012");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->triggers[0].days_of_week,
            platform::kMonday | platform::kWednesday | platform::kFriday);
  EXPECT_EQ(m.jobs.SectionsOf("03-15-2024_093012"), (std::vector<bool>{true, false, true}));

  m.clock.now.second = 13;
  ASSERT_EQ(Schedule(m, {"add", "monthly", "--every", "40"}).code, 0);
  EXPECT_EQ(m.scheduler.Find("03-15-2024_093013")->triggers[0].days_of_month, 1u << 30);
  m.PlantJob("01-02-2024_080003", "C:\\Other\\Other.exe");

  r = Schedule(m, {"list"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "03-15-2024_093012\tWeekly\t07:05\n03-15-2024_093013\tMonthly\t09:30\n");

  r = Schedule(m, {"remove", "03-15-2024_093012"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "removed 03-15-2024_093012\n");
  EXPECT_EQ(m.scheduler.Find("03-15-2024_093012"), nullptr);

  // Another program's job is not this command's to remove.
  r = Schedule(m, {"remove", "01-02-2024_080003"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(m.scheduler.Find("01-02-2024_080003"), nullptr);

  r = Schedule(m, {"remove", "--all"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "removed 03-15-2024_093013\n");
  EXPECT_EQ(m.scheduler.jobs().size(), 1u);
}

TEST(ScheduleCommand, BadWordsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"purge"},
      {"list", "extra"},
      {"add"},
      {"add", "yearly"},
      {"add", "daily", "--time", "25:00"},
      {"add", "daily", "--time"},
      {"add", "daily", "--days", "Mon"},  // days only for weekly jobs
      {"add", "weekly", "--days", "Mon,Funday"},
      {"add", "daily", "--sections", "0"},
      {"add", "daily", "--sections", "4"},
      {"add", "daily", "--every", "x"},
      {"remove"},
      {"remove", "Scan"},
  };
  for (const auto& args : cases) {
    ScheduleMachine m;
    m.PlantJob("Scan", kProgram);
    const CommandRun r = Schedule(m, args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(m.scheduler.jobs().size(), 1u);
  }
}

TEST(ScheduleCommand, SchedulerFailuresExitWithOne) {
  ScheduleMachine m;
  m.scheduler.failures.connect = 0x80040154;
  CommandRun r = Schedule(m, {"list"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Error in ActiveX.CoCreateInstance.Error Code :80040154\n");
  r = Schedule(m, {"add", "daily"});
  EXPECT_EQ(r.code, 1);

  m.scheduler.failures.connect = 0;
  m.scheduler.failures.list = platform::kHrNotImplemented;
  r = Schedule(m, {"list"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "the scheduled jobs cannot be listed: 80004001\n");
  // A taken name says why.
  m.scheduler.failures.list = 0;
  ASSERT_EQ(Schedule(m, {"add", "daily"}).code, 0);
  r = Schedule(m, {"add", "daily"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace corvane::regclean
