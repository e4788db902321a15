#include "platform/sim/sim_scheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sim/sim_scheduler_file.h"

namespace corvane::platform::sim {
namespace {

ScheduledJob Job(const std::string& name, TriggerKind kind) {
  ScheduledJob job;
  job.name = name;
  job.application = "C:\\Program Files\\Corvane\\Corvane.exe";
  job.parameters = name;
  job.working_directory = "C:\\Program Files\\Corvane";
  job.comment = "Runs Corvane at Scheduled Time.";
  job.account = "Alice";
  JobTrigger t;
  t.kind = kind;
  t.begin = {2024, 3, 15, 9, 30, 0};
  t.days_interval = kind == TriggerKind::Daily ? 3 : 0;
  t.weeks_interval = kind == TriggerKind::Weekly ? 2 : 0;
  t.days_of_week = kind == TriggerKind::Weekly ? (kMonday | kWednesday) : 0;
  t.days_of_month = kind == TriggerKind::MonthlyDate ? 0x10 : 0;
  t.months = kind == TriggerKind::MonthlyDate ? kEveryMonth : 0;
  job.triggers.push_back(t);
  return job;
}

TEST(SimScheduler, KeepsJobsLikeTheRealOne) {
  SimScheduler s;
  std::vector<std::string> names;
  EXPECT_EQ(s.ListJobNames(names).hresult, kHrNotConnected);
  ASSERT_TRUE(s.Connect().ok());
  ASSERT_TRUE(s.CreateJob(Job("b-job", TriggerKind::Daily)).ok());
  ASSERT_TRUE(s.CreateJob(Job("A-job", TriggerKind::Weekly)).ok());
  // Names compare case-insensitively; a taken one is refused.
  EXPECT_EQ(s.CreateJob(Job("B-JOB", TriggerKind::Daily)).hresult, kHrAlreadyExists);
  ASSERT_TRUE(s.ListJobNames(names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"A-job", "b-job"}));

  ScheduledJob read;
  ASSERT_TRUE(s.ReadJob("a-JOB", read).ok());
  EXPECT_EQ(read, Job("A-job", TriggerKind::Weekly));
  EXPECT_EQ(s.ReadJob("c-job", read).hresult, kHrFileNotFound);
  EXPECT_TRUE(s.DeleteJob("B-Job").ok());
  EXPECT_EQ(s.DeleteJob("b-job").hresult, kHrFileNotFound);
}

TEST(SimScheduler, RefusesRecordsTheRealOneRefuses) {
  SimScheduler s;
  s.Connect();
  ScheduledJob no_program = Job("x", TriggerKind::Daily);
  no_program.application.clear();
  ScheduledJob in_folder = Job("sub\\x", TriggerKind::Daily);
  ScheduledJob no_days = Job("y", TriggerKind::Weekly);
  no_days.triggers[0].days_of_week = 0;
  ScheduledJob no_interval = Job("z", TriggerKind::Daily);
  no_interval.triggers[0].days_interval = 0;
  ScheduledJob day_32 = Job("w", TriggerKind::MonthlyDate);
  day_32.triggers[0].days_of_month = 0x80000000u;
  for (const ScheduledJob& job : {no_program, in_folder, no_days, no_interval, day_32}) {
    EXPECT_EQ(s.CreateJob(job).hresult, kHrInvalidArg) << job.name;
  }
  EXPECT_TRUE(s.jobs().empty());
}

TEST(SimScheduler, FailureSwitches) {
  SimScheduler s;
  s.failures.connect = kHrClassNotRegistered;
  EXPECT_EQ(s.Connect().hresult, kHrClassNotRegistered);
  s.failures.connect = 0;
  ASSERT_TRUE(s.Connect().ok());
  s.CreateJob(Job("a", TriggerKind::Daily));
  s.CreateJob(Job("b", TriggerKind::Daily));
  s.failures.read["A"] = kHrAccessDenied;
  s.failures.remove["*"] = kHrAccessDenied;
  ScheduledJob read;
  EXPECT_EQ(s.ReadJob("a", read).hresult, kHrAccessDenied);
  EXPECT_TRUE(s.ReadJob("b", read).ok());
  EXPECT_EQ(s.DeleteJob("b").hresult, kHrAccessDenied);
  s.failures.create = kHrAccessDenied;
  EXPECT_EQ(s.CreateJob(Job("c", TriggerKind::Daily)).hresult, kHrAccessDenied);
  EXPECT_EQ(s.jobs().size(), 2u);
}

TEST(SimSchedulerFile, JobsSurviveASaveAndLoad) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("corvane-sched-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const auto file = dir / kSchedulerFileName;
  std::string error;

  SimScheduler empty;
  ASSERT_TRUE(LoadSchedulerFile(file, empty, error)) << error;  // no file yet
  EXPECT_TRUE(empty.jobs().empty());

  SimScheduler s;
  s.Connect();
  ScheduledJob ending = Job("03-15-2024_093000", TriggerKind::Once);
  ending.triggers[0].has_end = true;
  ending.triggers[0].end = {2025, 1, 1, 0, 0, 0};
  ending.run_only_if_logged_on = false;
  for (const ScheduledJob& job :
       {Job("03-15-2024_093001", TriggerKind::Daily), Job("03-15-2024_093002", TriggerKind::Weekly),
        Job("03-15-2024_093003", TriggerKind::MonthlyDate), ending}) {
    ASSERT_TRUE(s.CreateJob(job).ok());
  }
  ASSERT_TRUE(SaveSchedulerFile(file, s, error)) << error;

  SimScheduler loaded;
  ASSERT_TRUE(LoadSchedulerFile(file, loaded, error)) << error;
  EXPECT_EQ(loaded.jobs(), s.jobs());

  // A job the scheduler would refuse is reported, not half-loaded.
  std::ofstream(file, std::ios::trunc) << "[Job1]\nName=x\nApplication=C:\\x.exe\nTriggers=1\n"
                                          "Trigger0.Kind=Weekly\nTrigger0.Begin=2024-01-01 "
                                          "00:00:00\n";
  SimScheduler bad;
  EXPECT_FALSE(LoadSchedulerFile(file, bad, error));
  EXPECT_NE(error.find("Job1"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace corvane::platform::sim
