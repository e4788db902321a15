// The Task Scheduler as Wine presents it. Where Wine lacks a call of the 2.0
// interfaces (E_NOTIMPL) the test says so and goes on; the logic above the
// scheduler is covered natively over the simulated one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "platform/win32/win32_scheduler.h"
#include "regclean/schedule_job_name.h"
#include "regclean/schedule_jobs.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;

// Wine's gaps are reported and passed over; on Windows the same gap fails.
void Lacks(const char* what) {
  if (wine_tests::RunningOnWine()) {
    std::printf("[   WINE   ] lacks %s\n", what);
  } else {
    ADD_FAILURE() << "the Task Scheduler lacks " << what;
  }
}

// A job name of this run: the form is fixed, so the uniqueness comes from a
// date far in the future plus the time now.
std::string FreshJobName(int offset) {
  DateTime t = Live().clock().Now();
  t.year = 2090 + offset;
  return regclean::MakeJobName(t);
}

ScheduledJob MakeJob(const std::string& name, const JobTrigger& trigger) {
  ScheduledJob job;
  job.name = name;
  job.application = "C:\\Program Files\\Corvane\\Corvane.exe";
  job.parameters = name;
  job.working_directory = "C:\\Program Files\\Corvane";
  job.comment = "Runs Corvane at Scheduled Time.";
  job.account = Live().system().UserName();
  job.triggers.push_back(trigger);
  return job;
}

JobTrigger Trigger(TriggerKind kind) {
  JobTrigger t;
  t.kind = kind;
  t.begin = {2024, 3, 15, 9, 30, 0};
  if (kind == TriggerKind::Daily) t.days_interval = 3;
  if (kind == TriggerKind::Weekly) {
    t.weeks_interval = 2;
    t.days_of_week = kMonday | kWednesday;
  }
  if (kind == TriggerKind::MonthlyDate) {
    t.days_of_month = 1u << 4;
    t.months = kEveryMonth;
  }
  return t;
}

TEST(Win32Scheduler, CreatesReadsListsAndDeletesADailyJob) {
  win32::Win32Scheduler scheduler;
  ASSERT_TRUE(scheduler.Connect().ok());
  const std::string name = FreshJobName(0);
  const ScheduledJob job = MakeJob(name, Trigger(TriggerKind::Daily));
  ASSERT_EQ(scheduler.CreateJob(job).hresult, 0u);
  // A taken name is refused, never replaced.
  EXPECT_EQ(scheduler.CreateJob(job).hresult, kHrAlreadyExists);

  ScheduledJob read;
  ASSERT_EQ(scheduler.ReadJob(name, read).hresult, 0u);
  EXPECT_EQ(read.name, name);
  EXPECT_EQ(read.comment, job.comment);
  if (read.application.empty()) {
    Lacks("storing a job's actions (the program, its argument and folder read back empty)");
  } else {
    EXPECT_EQ(read.application, job.application);
    EXPECT_EQ(read.parameters, name);
    EXPECT_EQ(read.working_directory, job.working_directory);
  }
  if (read.triggers.empty()) {
    Lacks("storing a job's triggers (none read back)");
  } else {
    ASSERT_EQ(read.triggers.size(), 1u);
    EXPECT_EQ(read.triggers[0], job.triggers[0]);
  }

  std::vector<std::string> names;
  const SchedulerStatus listed = scheduler.ListJobNames(names);
  if (listed.hresult == kHrNotImplemented) {
    Lacks("IRegisteredTaskCollection::get_Count (the jobs cannot be listed)");
  } else {
    ASSERT_TRUE(listed.ok());
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }

  EXPECT_EQ(scheduler.DeleteJob(name).hresult, 0u);
  EXPECT_EQ(scheduler.ReadJob(name, read).hresult, kHrFileNotFound);
  EXPECT_EQ(scheduler.DeleteJob(name).hresult, kHrFileNotFound);
}

TEST(Win32Scheduler, WeeklyAndMonthlyJobs) {
  win32::Win32Scheduler scheduler;
  ASSERT_TRUE(scheduler.Connect().ok());
  int offset = 1;
  for (TriggerKind kind : {TriggerKind::Weekly, TriggerKind::MonthlyDate}) {
    const std::string name = FreshJobName(offset++);
    const ScheduledJob job = MakeJob(name, Trigger(kind));
    const SchedulerStatus created = scheduler.CreateJob(job);
    if (created.hresult == kHrNotImplemented) {
      Lacks(kind == TriggerKind::Weekly ? "IWeeklyTrigger" : "IMonthlyTrigger");
      continue;
    }
    ASSERT_EQ(created.hresult, 0u);
    ScheduledJob read;
    ASSERT_TRUE(scheduler.ReadJob(name, read).ok());
    if (!read.triggers.empty()) {
      EXPECT_EQ(read.triggers[0], job.triggers[0]);
    }
    EXPECT_TRUE(scheduler.DeleteJob(name).ok());
  }
}

TEST(Win32Scheduler, CallsBeforeConnectingFail) {
  win32::Win32Scheduler scheduler;
  std::vector<std::string> names;
  ScheduledJob job;
  EXPECT_EQ(scheduler.ListJobNames(names).hresult, kHrNotConnected);
  EXPECT_EQ(scheduler.ReadJob("01-01-2090_000000", job).hresult, kHrNotConnected);
  EXPECT_EQ(scheduler.DeleteJob("01-01-2090_000000").hresult, kHrNotConnected);
}

TEST(Win32Scheduler, TheEngineAddsAndRemovesAJobWithItsSections) {
  win32::Win32Scheduler scheduler;
  auto& files = Live().files();
  regclean::ScheduledJobs jobs(scheduler, files, Live().system(),
                               {"Application Paths", "Font Entries"});
  const regclean::AddResult added =
      jobs.Add({regclean::ScheduleType::Daily, 9, 30, 1, 0}, {true, false}, Live().clock().Now());
  ASSERT_TRUE(added.ok) << added.message;
  ScheduledJob read;
  ASSERT_TRUE(scheduler.ReadJob(added.name, read).ok());
  EXPECT_EQ(read.comment, "Runs Corvane at Scheduled Time.");
  EXPECT_EQ(jobs.SectionsOf(added.name), (std::vector<bool>{true, false}));

  EXPECT_TRUE(jobs.Remove(added.name));
  EXPECT_EQ(scheduler.ReadJob(added.name, read).hresult, kHrFileNotFound);
  EXPECT_FALSE(platform::LoadIniFile(files, jobs.SelectionFilePath()).SectionExists(added.name));
  files.DeleteFile(jobs.SelectionFilePath());
}

}  // namespace
}  // namespace corvane::platform
