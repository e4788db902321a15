// A scheduled job end to end: the Scheduled page stores the job's sections,
// the job starts the program with its name, and the scan runs those sections.
#include <gtest/gtest.h>

#include "platform/ini_files.h"
#include "platform/sim/sim_scheduler.h"
#include "regclean/scan_driver.h"
#include "regclean/schedule_job_name.h"
#include "regclean/schedule_jobs.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

struct JobStartTest : ::testing::Test {
  test::TestMachine tm;
  platform::sim::SimScheduler scheduler;
  ScheduledJobs jobs{scheduler, tm.files(), tm.sim().system()};
  core::ScanState state;
  ScanDriver driver{tm.machine(), state, {}, {}};

  // What the program does when a job starts it.
  void StartAsJob(const platform::ScheduledJob& job) {
    JobStart start(JobNameFromParams({job.parameters}));
    ASSERT_TRUE(start.OnActivate());
    ASSERT_TRUE(driver.UseJob(*start.job()));
    driver.EnterOptionsStep();
  }
};

TEST_F(JobStartTest, TheScanRunsTheSectionsStoredForTheJob) {
  tm.WriteText("C:\\Program Files\\Corvane\\ScanSection.ini", "[Scan]\r\nFont Entries=0\r\n");
  std::vector<bool> sections(kSectionCount, false);
  sections[1] = sections[9] = true;  // Application Paths, Shared DLL's Sections
  const AddResult added = jobs.Add({ScheduleType::Daily, 3, 0, 1, 0}, sections, tm.Now());
  ASSERT_TRUE(added.ok) << added.message;
  EXPECT_EQ(jobs.SectionsOf(added.name), sections);

  StartAsJob(*scheduler.Find(added.name));
  for (int n = 1; n <= kSectionCount; ++n) {
    EXPECT_EQ(driver.selected(n), n == 2 || n == 10) << n;
  }
}

TEST_F(JobStartTest, AJobWhoseSectionIsMissingScansEverySection) {
  std::vector<bool> sections(kSectionCount, false);
  sections[0] = true;
  const AddResult added = jobs.Add({ScheduleType::Weekly, 3, 0, 1, 0}, sections, tm.Now());
  ASSERT_TRUE(added.ok) << added.message;
  // The section goes (removed by hand, or never written by an older version)
  // while the job stays.
  auto ini = platform::LoadIniFile(tm.files(), jobs.SelectionFilePath());
  ini.EraseSection(added.name);
  ASSERT_TRUE(platform::SaveIniFile(tm.files(), jobs.SelectionFilePath(), ini).ok());

  StartAsJob(*scheduler.Find(added.name));
  EXPECT_TRUE(driver.AllSelected());
}

}  // namespace
}  // namespace corvane::regclean
