#include "regclean/scan_driver.h"
#include "platform/ini_files.h"

#include <gtest/gtest.h>

#include "app/program_files.h"
#include "regclean/sections.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

// Fake checks: every built section reports one problem per call; section 5
// asks the scan to stop after its problem, as Abort would.
int g_calls[kSectionCount + 1];
void ScanOne(CheckContext& ctx) {
  ++g_calls[ctx.section];
  ctx.progress.Tick();
  if (ProblemRecord* rec = ctx.Record("HKEY_LOCAL_MACHINE\\S" + std::to_string(ctx.section), "v"))
    rec->Description = ctx.start_path;
  if (ctx.section == 5) ctx.state.value = core::kStopRequested;
}
constexpr SectionCheck kChecks[] = {{1, ScanOne, nullptr}, {2, ScanOne, nullptr},
                                    {4, ScanOne, nullptr}, {5, ScanOne, nullptr},
                                    {6, ScanOne, nullptr}, {7, ScanOne, nullptr}};

class Driver : public ::testing::Test {
 protected:
  void SetUp() override { std::fill(std::begin(g_calls), std::end(g_calls), 0); }
  std::string SelectionFile() {
    return app::BesideProgram(tm.machine().system, app::kScanSectionFile);
  }

  test::TestMachine tm;
  core::ScanState state;
  ScanDriver driver{tm.machine(), state, {}, kChecks};
  core::NullProgress progress;
};

TEST_F(Driver, SectionTable) {
  ASSERT_EQ(Sections().size(), 17u);
  for (int n = 1; n <= 17; ++n) EXPECT_EQ(SectionByNumber(n).number, n);
  EXPECT_EQ(SectionByNumber(10).caption, "Shared DLL's Sections");
  EXPECT_EQ(SectionByNumber(7).calls.size(), 4u);
  EXPECT_FALSE(SectionByNumber(8).calls[0].root.has_value());
  EXPECT_FALSE(SectionByNumber(11).takes_ignore_list);
  EXPECT_EQ(SectionByCaption("Startup Programs")->number, 13);
  EXPECT_EQ(SectionByCaption("startup programs"), nullptr);
}

TEST_F(Driver, AbortDuringSectionFiveKeepsWhatWasFound) {
  EXPECT_EQ(driver.ScanNow(progress), ScanOutcome::kFaultsFound);
  EXPECT_EQ(driver.step(), ScanStep::kResults);
  EXPECT_EQ(state.value, core::kIdle);
  // Section 1 runs once per call of its row; sections after 5 are never reached.
  EXPECT_EQ(g_calls[1], 2);
  EXPECT_EQ(g_calls[5], 1);
  EXPECT_EQ(g_calls[6], 0);
  EXPECT_EQ(g_calls[7], 0);
  EXPECT_EQ(driver.contents().Section(1).Count(), 2);
  EXPECT_EQ(driver.contents().Section(4).Count(), 2);  // both calls of section 4
  EXPECT_EQ(driver.contents().Section(4).Items(1).Content.Description,
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts");
  EXPECT_EQ(driver.contents().TotalCount(), 6);
  EXPECT_EQ(driver.mark(3), SectionMark::kClean);
  EXPECT_EQ(driver.mark(5), SectionMark::kFaults);
  EXPECT_EQ(driver.mark(6), SectionMark::kNone);
  EXPECT_EQ(driver.items_processed(), 6u);

  const auto result = tm.ScanResult();
  EXPECT_EQ(result.ReadInteger("Scan", "Font Entries"), 1);
  EXPECT_EQ(result.ReadInteger("Scan", "Help Section", -1), 0);
  EXPECT_EQ(result.Keys("Scan").size(), 17u);
  EXPECT_EQ(result.ReadString("Scan Time", "Last Scan"), driver.start_time().ToIsoText());
}

TEST_F(Driver, SelectionIsSavedAndReloaded) {
  driver.SetAllSelected(false);
  driver.SetSelected(2, true);
  driver.SetSelected(6, true);
  driver.ScanNow(progress);
  EXPECT_EQ(g_calls[1], 0);
  EXPECT_EQ(g_calls[6], 1);
  const auto ini = platform::LoadIniFile(tm.machine().files, SelectionFile());
  EXPECT_EQ(ini.ReadString("Scan", "Application Paths"), "1");
  EXPECT_EQ(ini.ReadString("Scan", "ActiveX, OLE/COM Entries"), "0");

  ScanDriver other(tm.machine(), state, {}, kChecks);
  other.LoadSelection();
  EXPECT_TRUE(other.selected(2));
  EXPECT_FALSE(other.selected(1));
  EXPECT_FALSE(other.AllSelected());
}

TEST_F(Driver, MissingKeysCountAsSelected) {
  tm.WriteText(SelectionFile(), "[Scan]\r\nFont Entries=0\r\n");
  driver.LoadSelection();
  EXPECT_FALSE(driver.selected(5));
  EXPECT_TRUE(driver.selected(4));
}

TEST_F(Driver, JobSelectionComesFromTheJobAndIsNotSavedBack) {
  tm.WriteText(SelectionFile(),
               "[Scan]\r\nApplication Paths=0\r\n[03-04-2024_101500]\r\nApplication Paths=1\r\n"
               "ActiveX, OLE/COM Entries=0\r\n");
  ASSERT_TRUE(driver.UseJob("03-04-2024_101500"));
  driver.EnterOptionsStep();
  EXPECT_TRUE(driver.selected(2));
  EXPECT_FALSE(driver.selected(1));
  driver.ScanNow(progress);
  const auto ini = platform::LoadIniFile(tm.machine().files, SelectionFile());
  EXPECT_EQ(ini.ReadString("Scan", "Application Paths"), "0");
  EXPECT_FALSE(ini.ValueExists("Scan", "ActiveX, OLE/COM Entries"));

  // A job missing from the file selects everything.
  ASSERT_TRUE(driver.UseJob("12-31-2023_235959"));
  driver.LoadSelection();
  EXPECT_TRUE(driver.AllSelected());
}

TEST(JobNames, OnlyTheJobFormIsAccepted) {
  EXPECT_TRUE(IsValidJobName("03-04-2024_101500"));
  for (const char* name :
       {"", "Scan", "03-04-2024_10150", "03-04-2024_1015000", "03/04/2024_101500",
        "ab-cd-efgh_ijklmn", "03-04-2024 101500", "03-04-2024_10150\n", "..\\..\\x"})
    EXPECT_FALSE(IsValidJobName(name)) << name;
}

TEST_F(Driver, InvalidJobNameFallsBackToThePlainSelection) {
  tm.WriteText(SelectionFile(), "[Scan]\r\nFont Entries=0\r\n[Evil]\r\nFont Entries=1\r\n");
  EXPECT_FALSE(driver.UseJob("Evil"));
  EXPECT_TRUE(driver.job_name().empty());
  driver.LoadSelection();
  EXPECT_FALSE(driver.selected(5));
}

TEST_F(Driver, NothingSelectedClearsNothing) {
  driver.ScanNow(progress);
  const int total = driver.contents().TotalCount();
  ASSERT_GT(total, 0);
  driver.SetAllSelected(false);
  EXPECT_EQ(driver.ScanNow(progress), ScanOutcome::kNothingSelected);
  EXPECT_EQ(driver.contents().TotalCount(), total);
}

TEST_F(Driver, NothingFoundGoesToFinishWithOneRow) {
  driver.SetAllSelected(false);
  driver.SetSelected(3, true);  // no check built for it here
  EXPECT_EQ(driver.ScanNow(progress), ScanOutcome::kNothingFound);
  EXPECT_EQ(driver.step(), ScanStep::kFinished);
  ASSERT_EQ(driver.outcomes().Count(), 1);
  EXPECT_EQ(driver.outcomes().Items(0).Content.Name, "Faults Found: 0");
  EXPECT_EQ(driver.outcomes().Items(0).Content.Status, "");
  EXPECT_FALSE(driver.IsCheckBuilt(3));
  EXPECT_TRUE(driver.IsCheckBuilt(2));
}

TEST_F(Driver, FinishClearsEverythingAndReturnsToStepZero) {
  driver.ScanNow(progress);
  driver.FinishOrBack();
  EXPECT_EQ(driver.contents().TotalCount(), 0);
  EXPECT_EQ(driver.outcomes().Count(), 0);
  EXPECT_EQ(driver.step(), ScanStep::kOptions);
  EXPECT_EQ(state.value, core::kIdle);
}

TEST(Records, CountsAndChecks) {
  SectionContents contents;
  EXPECT_EQ(contents.TotalCount(), 0);
  auto& s = contents.Section(9);
  const int i = s.Add();
  EXPECT_EQ(s.Items(i).Content, ProblemRecord{});
  EXPECT_EQ(s.Items(i).Content.Selected, 1);
  s.Add();
  s.SetAllChecked(false);
  EXPECT_EQ(contents.TotalCount(), 2);  // unchecked records still count
  EXPECT_EQ(contents.CheckedCount(9), 0);
  s.Delete(7);  // out of range: nothing happens
  EXPECT_EQ(s.Count(), 2);
}

TEST(StepTexts, Texts) {
  EXPECT_EQ(ViewOfStep(ScanStep::kScanning).title, "Scan in process......");
  EXPECT_TRUE(ViewOfStep(ScanStep::kScanning).abort);
  EXPECT_TRUE(ViewOfStep(ScanStep::kFinished).finish);
  EXPECT_FALSE(ViewOfStep(ScanStep::kFinished).repair);
  EXPECT_EQ(ElapsedTimeText(1), "Elapsed time: 1 second");
  EXPECT_EQ(ElapsedTimeText(2), "Elapsed time: 2 seconds");
  EXPECT_EQ(SecondsText(0), "0 second");
  EXPECT_EQ(FaultsFoundText(12), "12 Faults Found");
}

}  // namespace
}  // namespace corvane::regclean
