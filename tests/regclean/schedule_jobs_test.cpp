#include "regclean/schedule_jobs.h"

#include <gtest/gtest.h>

#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "regclean/schedule_fixture.h"

namespace corvane::regclean {
namespace {

using core::DateTime;
using platform::TriggerKind;
using testing::ScheduleMachine;

constexpr char kProgram[] = "C:\\Program Files\\Corvane\\Corvane.exe";

formats::IniFile Ini(ScheduleMachine& m) {
  return platform::LoadIniFile(m.files, m.IniPath());
}

TEST(ScheduledJobs, AddRegistersTheJobAndStoresItsSections) {
  ScheduleMachine m;
  const DateTime now{2024, 3, 15, 16, 45, 10};
  const AddResult added =
      m.jobs.Add({ScheduleType::Weekly, 7, 5, 2, platform::kWednesday}, {true, false, true}, now);
  ASSERT_TRUE(added.ok) << added.message;
  EXPECT_EQ(added.name, "03-15-2024_164510");

  const platform::ScheduledJob* job = m.scheduler.Find(added.name);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->application, kProgram);
  EXPECT_EQ(job->parameters, added.name);  // the job name is the only argument
  EXPECT_EQ(job->working_directory, "C:\\Program Files\\Corvane");
  EXPECT_EQ(job->comment, "Runs Corvane at Scheduled Time.");
  EXPECT_EQ(job->account, "Alice");
  EXPECT_TRUE(job->run_only_if_logged_on);
  ASSERT_EQ(job->triggers.size(), 1u);
  EXPECT_EQ(job->triggers[0].kind, TriggerKind::Weekly);
  EXPECT_EQ(job->triggers[0].days_of_week, platform::kMonday | platform::kWednesday);
  EXPECT_EQ(job->triggers[0].weeks_interval, 2);
  EXPECT_EQ(job->triggers[0].begin, (DateTime{2024, 3, 15, 7, 5, 0}));

  const formats::IniFile ini = Ini(m);
  EXPECT_EQ(ini.ReadString(added.name, "Application Paths"), "1");
  EXPECT_EQ(ini.ReadString(added.name, "Font Entries"), "0");
  EXPECT_EQ(ini.ReadString(added.name, "Sounds Section"), "1");
  EXPECT_EQ(m.jobs.SectionsOf(added.name), (std::vector<bool>{true, false, true}));
}

TEST(ScheduledJobs, ListsOnlyThisProgramsJobs) {
  ScheduleMachine m;
  m.PlantJob("01-02-2024_080000", kProgram, TriggerKind::Weekly);
  // Same trigger type, other programs (a different file of the same folder too).
  m.PlantJob("01-02-2024_080001", "C:\\Other\\Other.exe", TriggerKind::Weekly);
  m.PlantJob("01-02-2024_080002", "C:\\Program Files\\Corvane\\CorvaneUpdate.exe");
  // Starts this program but is not one of its job names.
  m.PlantJob("Scan", kProgram);
  // Path compared as Windows compares it.
  m.PlantJob("01-02-2024_080003", "c:\\program files\\corvane\\CORVANE.EXE",
             TriggerKind::MonthlyDate);

  ScheduleResult result;
  const std::vector<JobRow> rows = m.jobs.List(&result);
  EXPECT_TRUE(result.ok);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "01-02-2024_080000");
  EXPECT_EQ(rows[0].caption, "01-02-2024_080000");
  EXPECT_EQ(rows[0].type_text, "Weekly");
  EXPECT_EQ(rows[0].time_text, "08:00");
  EXPECT_EQ(rows[1].name, "01-02-2024_080003");
  EXPECT_EQ(rows[1].type_text, "Monthly");
}

TEST(ScheduledJobs, SchedulerFailuresGiveTheirMessages) {
  {
    ScheduleMachine m;
    m.scheduler.failures.connect = 0x80040154;
    ScheduleResult result;
    EXPECT_TRUE(m.jobs.List(&result).empty());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Error in ActiveX.CoCreateInstance.Error Code :80040154");
    // Connecting is tried again later; once it works the connection is kept.
    m.scheduler.failures.connect = 0;
    m.jobs.List(&result);
    m.jobs.List(&result);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(m.scheduler.connect_calls(), 2);
  }
  {
    // A job that cannot be read ends the listing; the rows before it stay.
    ScheduleMachine m;
    m.PlantJob("01-02-2024_080000", kProgram);
    m.PlantJob("01-02-2024_080001", kProgram);
    m.PlantJob("01-02-2024_080002", kProgram);
    m.scheduler.failures.read["01-02-2024_080001"] = 0x80070005;
    ScheduleResult result;
    const std::vector<JobRow> rows = m.jobs.List(&result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "01-02-2024_080000");
    EXPECT_EQ(result.message, "Error in SchedulingAgent.Activate.Error Code :80070005");
  }
}

TEST(ScheduledJobs, AFailedCreationStoresNoSections) {
  ScheduleMachine m;
  const DateTime now{2024, 3, 15, 16, 45, 10};
  ASSERT_TRUE(m.jobs.Add({ScheduleType::Daily, 7, 5, 1, 0}, {true, true, true}, now).ok);
  // A second job in the same second takes the same name: the scheduler
  // refuses it and the first job keeps its sections.
  const AddResult again = m.jobs.Add({ScheduleType::Daily, 7, 5, 1, 0}, {false, false, false}, now);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "Error in  Task.QueryInterface(IID_IPersistFile, pIPersistFile):");
  EXPECT_EQ(again.scheduler_error, platform::kHrAlreadyExists);
  EXPECT_EQ(m.jobs.SectionsOf("03-15-2024_164510"), (std::vector<bool>{true, true, true}));

  m.scheduler.failures.create = 0x80070005;
  const DateTime later{2024, 3, 15, 16, 45, 11};
  EXPECT_FALSE(m.jobs.Add({ScheduleType::Daily, 7, 5, 1, 0}, {true, true, true}, later).ok);
  EXPECT_FALSE(Ini(m).SectionExists("03-15-2024_164511"));
}

TEST(ScheduledJobs, AJobWhoseSectionsCannotBeStoredIsTakenBack) {
  ScheduleMachine m;
  m.files.SetDiskFull('C');
  const AddResult added =
      m.jobs.Add({ScheduleType::Daily, 7, 5, 1, 0}, {true, false, true}, {2024, 3, 15, 16, 45, 10});
  EXPECT_FALSE(added.ok);
  EXPECT_FALSE(added.message.empty());
  EXPECT_TRUE(m.scheduler.jobs().empty());
}

TEST(ScheduledJobs, RemoveErasesOnlyTheJobsSection) {
  ScheduleMachine m;
  m.WriteIni(
      "[Scan]\r\nFont Entries=0\r\n"
      "[01-02-2024_080000]\r\nFont Entries=1\r\n"
      "[01-02-2024_080001]\r\nFont Entries=0\r\n");
  m.PlantJob("01-02-2024_080000", kProgram);
  m.PlantJob("01-02-2024_080001", kProgram);

  EXPECT_TRUE(m.jobs.Remove("01-02-2024_080000"));
  EXPECT_EQ(m.scheduler.Find("01-02-2024_080000"), nullptr);
  formats::IniFile ini = Ini(m);
  EXPECT_FALSE(ini.SectionExists("01-02-2024_080000"));
  EXPECT_TRUE(ini.SectionExists("01-02-2024_080001"));
  EXPECT_EQ(ini.ReadString("Scan", "Font Entries"), "0");

  // A job the scheduler will not delete keeps its section.
  m.scheduler.failures.remove["01-02-2024_080001"] = 0x80070005;
  EXPECT_FALSE(m.jobs.Remove("01-02-2024_080001"));
  EXPECT_TRUE(Ini(m).SectionExists("01-02-2024_080001"));
}

TEST(ScheduledJobs, ANameOfAnotherShapeIsRefused) {
  ScheduleMachine m;
  m.WriteIni("[Scan]\r\nFont Entries=0\r\n");
  m.PlantJob("Scan", kProgram);
  // Neither the job nor the [Scan] selection is touched.
  EXPECT_FALSE(m.jobs.Remove("Scan"));
  EXPECT_NE(m.scheduler.Find("Scan"), nullptr);
  EXPECT_TRUE(Ini(m).SectionExists("Scan"));
  EXPECT_EQ(m.jobs.SectionsOf("Scan"), (std::vector<bool>{false, false, false}));
}

TEST(ScheduledJobs, ClearAllReportsTheJobsLeft) {
  ScheduleMachine m;
  m.WriteIni("[01-02-2024_080000]\r\nFont Entries=1\r\n[01-02-2024_080001]\r\nFont Entries=1\r\n");
  m.PlantJob("01-02-2024_080000", kProgram);
  m.PlantJob("01-02-2024_080001", kProgram);
  m.scheduler.failures.remove["01-02-2024_080001"] = 0x80070005;

  const auto left = m.jobs.ClearAll({"01-02-2024_080000", "01-02-2024_080001"});
  EXPECT_EQ(left, (std::vector<std::string>{"01-02-2024_080001"}));
  const formats::IniFile ini = Ini(m);
  EXPECT_FALSE(ini.SectionExists("01-02-2024_080000"));
  EXPECT_TRUE(ini.SectionExists("01-02-2024_080001"));
}

TEST(ScheduledJobs, AMissingKeyShowsUnchecked) {
  ScheduleMachine m;
  m.WriteIni("[01-02-2024_080000]\r\nFont Entries=1\r\n");
  EXPECT_EQ(m.jobs.SectionsOf("01-02-2024_080000"), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(m.jobs.SectionsOf("01-02-2024_080009"), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace corvane::regclean
