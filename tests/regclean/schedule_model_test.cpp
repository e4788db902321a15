#include "regclean/schedule_model.h"

#include <gtest/gtest.h>

#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "regclean/schedule_fixture.h"

namespace corvane::regclean {
namespace {

using Page = ScheduleModel::Page;
using platform::TriggerKind;
using testing::ScheduleMachine;

constexpr char kProgram[] = "C:\\Program Files\\Corvane\\Corvane.exe";

struct ModelTest : ::testing::Test {
  ScheduleMachine m;
  ScheduleModel model{m.jobs, m.clock};
  core::ScanState idle;
};

TEST_F(ModelTest, OpeningListsTheJobsAndSelectsTheFirst) {
  m.WriteIni("[01-02-2024_080000]\r\nApplication Paths=1\r\nSounds Section=1\r\n");
  m.PlantJob("01-02-2024_080000", kProgram, TriggerKind::Weekly);
  m.PlantJob("01-02-2024_080001", kProgram);
  model.Open(idle);
  EXPECT_EQ(model.page(), Page::List);
  ASSERT_EQ(model.rows().size(), 2u);
  EXPECT_EQ(model.selected(), 0u);
  EXPECT_EQ(model.task_title(), "Scheduled Task: Weekly, starting 08:00");
  EXPECT_EQ(model.job_boxes(), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(model.list_buttons_visible());
  EXPECT_FALSE(model.step_buttons_visible());

  // The second job has no section: its boxes show unchecked.
  model.Select(1);
  EXPECT_EQ(model.job_boxes(), (std::vector<bool>{false, false, false}));
  model.Select(std::nullopt);
  EXPECT_EQ(model.task_title(), "Scheduled Task:");
  EXPECT_FALSE(model.selected().has_value());
}

TEST_F(ModelTest, NothingHappensWhileAScanRuns) {
  m.PlantJob("01-02-2024_080000", kProgram);
  core::ScanState scanning{core::kScanning};
  model.Open(scanning);
  EXPECT_TRUE(model.rows().empty());
}

TEST_F(ModelTest, ConnectFailureIsShown) {
  m.scheduler.failures.connect = 0x80070005;
  model.Open(idle);
  const auto messages = model.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error in ActiveX.CoCreateInstance.Error Code :80070005");
  EXPECT_TRUE(model.TakeMessages().empty());
}

TEST_F(ModelTest, AddingAWeeklyJobThroughThePages) {
  model.Open(idle);
  model.AddClick();
  EXPECT_EQ(model.page(), Page::Timing);
  EXPECT_FALSE(model.list_buttons_visible());
  EXPECT_TRUE(model.step_buttons_visible());
  EXPECT_EQ(model.type(), ScheduleType::Daily);
  EXPECT_EQ(model.every(ScheduleType::Daily), 1);
  EXPECT_EQ(model.hour(), 9);  // the time now
  EXPECT_EQ(model.minute(), 30);
  EXPECT_EQ(model.description(), "At 09:30 every day, starting 2024-03-15");

  model.TypeChange(ScheduleType::Weekly);
  EXPECT_EQ(model.weekdays(), platform::kMonday);
  EXPECT_EQ(model.description(), "At 09:30 every Mon of every week, starting 2024-03-15");
  model.DayClick(platform::kMonday, false);
  model.DayClick(platform::kWednesday, true);
  model.EveryChange(ScheduleType::Weekly, 80);  // clamped
  EXPECT_EQ(model.every(ScheduleType::Weekly), 56);
  model.TimeChange(22, 15);
  EXPECT_EQ(model.description(), "At 22:15 every Wed of every 56 weeks, starting 2024-03-15");

  model.NextClick();
  EXPECT_EQ(model.page(), Page::Sections);
  EXPECT_STREQ(model.next_picture(), "Finish");
  EXPECT_TRUE(model.select_all());
  EXPECT_EQ(model.section_boxes(), (std::vector<bool>{true, true, true}));
  model.SectionBoxClick(1, false);

  m.clock.now = {2024, 3, 15, 9, 31, 2};
  model.NextClick();
  EXPECT_EQ(model.page(), Page::List);
  EXPECT_STREQ(model.next_picture(), "Next");
  EXPECT_TRUE(model.list_buttons_visible());
  ASSERT_EQ(model.rows().size(), 1u);
  EXPECT_EQ(model.rows()[0].name, "03-15-2024_093102");
  EXPECT_EQ(model.rows()[0].type_text, "Weekly");
  EXPECT_EQ(model.rows()[0].time_text, "22:15");

  const platform::ScheduledJob* job = m.scheduler.Find("03-15-2024_093102");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->triggers[0].days_of_week, platform::kMonday | platform::kWednesday);
  EXPECT_EQ(m.jobs.SectionsOf("03-15-2024_093102"), (std::vector<bool>{true, false, true}));
}

TEST_F(ModelTest, TypeChangesResetTheirGroup) {
  model.AddClick();
  model.TypeChange(ScheduleType::Monthly);
  model.EveryChange(ScheduleType::Monthly, 0);  // clamped up
  EXPECT_EQ(model.every(ScheduleType::Monthly), 1);
  model.EveryChange(ScheduleType::Monthly, 5);
  EXPECT_EQ(model.description(), "At 09:30 on day 5 of every month, starting 2024-03-15");
  m.clock.now.hour = 11;
  model.TypeChange(ScheduleType::Monthly);
  EXPECT_EQ(model.every(ScheduleType::Monthly), 1);
  EXPECT_EQ(model.hour(), 11);
  model.EveryChange(ScheduleType::Daily, 500);
  EXPECT_EQ(model.every(ScheduleType::Daily), 365);
}

TEST_F(ModelTest, BackWalksThePagesAndSelectAllSetsEveryBox) {
  model.AddClick();
  model.NextClick();
  model.SelectAllClick(false);
  EXPECT_EQ(model.section_boxes(), (std::vector<bool>{false, false, false}));
  model.SelectAllClick(true);
  EXPECT_EQ(model.section_boxes(), (std::vector<bool>{true, true, true}));
  model.BackClick();
  EXPECT_EQ(model.page(), Page::Timing);
  EXPECT_STREQ(model.next_picture(), "Next");
  model.BackClick();
  EXPECT_EQ(model.page(), Page::List);
  EXPECT_TRUE(model.list_buttons_visible());
  EXPECT_FALSE(model.step_buttons_visible());
  EXPECT_TRUE(m.scheduler.jobs().empty());
}

TEST_F(ModelTest, RemoveNeedsASelectedRow) {
  m.PlantJob("01-02-2024_080000", kProgram);
  model.Open(idle);
  model.Select(std::nullopt);
  model.RemoveClick();
  const auto messages = model.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].warning);
  EXPECT_EQ(messages[0].text, "Please select the specific item for this operation!");
  EXPECT_NE(m.scheduler.Find("01-02-2024_080000"), nullptr);
}

TEST_F(ModelTest, RemoveDeletesTheSelectedJob) {
  m.WriteIni("[01-02-2024_080001]\r\nFont Entries=1\r\n");
  m.PlantJob("01-02-2024_080000", kProgram);
  m.PlantJob("01-02-2024_080001", kProgram);
  model.Open(idle);
  model.Select(1);
  model.RemoveClick();
  ASSERT_EQ(model.rows().size(), 1u);
  EXPECT_EQ(model.rows()[0].name, "01-02-2024_080000");
  EXPECT_EQ(model.task_title(), "Scheduled Task:");
  EXPECT_EQ(m.scheduler.Find("01-02-2024_080001"), nullptr);
  EXPECT_FALSE(platform::LoadIniFile(m.files, m.IniPath()).SectionExists("01-02-2024_080001"));

  // A failed deletion keeps the row.
  m.scheduler.failures.remove["*"] = 0x80070005;
  model.Select(0);
  model.RemoveClick();
  EXPECT_EQ(model.rows().size(), 1u);
}

TEST_F(ModelTest, ClearAllKeepsOnlyTheRowsOfJobsStillThere) {
  m.PlantJob("01-02-2024_080000", kProgram);
  m.PlantJob("01-02-2024_080001", kProgram);
  m.PlantJob("01-02-2024_080002", kProgram);
  m.PlantJob("01-02-2024_080003", "C:\\Other\\Other.exe");
  model.Open(idle);
  m.scheduler.failures.remove["01-02-2024_080001"] = 0x80070005;
  model.ClearAllClick();
  ASSERT_EQ(model.rows().size(), 1u);
  EXPECT_EQ(model.rows()[0].name, "01-02-2024_080001");

  m.scheduler.failures.remove.clear();
  model.ClearAllClick();
  EXPECT_TRUE(model.rows().empty());
  // The other program's job was never listed, so it is still there.
  ASSERT_EQ(m.scheduler.jobs().size(), 1u);
  EXPECT_EQ(m.scheduler.jobs()[0].name, "01-02-2024_080003");
}

}  // namespace
}  // namespace corvane::regclean
