#include "regclean/registry_fixer_model.h"

#include <gtest/gtest.h>

#include "app/program_files.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

// Fake checks: section 2 finds two problems, section 4 one, section 6 none.
void FindTwo(CheckContext& ctx) {
  for (int i = 0; i < 2; ++i) ctx.Record("HKEY_LOCAL_MACHINE\\A\\" + std::to_string(i), "v");
}
void FindOne(CheckContext& ctx) {
  if (ctx.pass == 0) ctx.Record("HKEY_CLASSES_ROOT\\.x", "default");
}
void FindNone(CheckContext&) {}
constexpr SectionCheck kChecks[] = {
    {2, FindTwo, nullptr}, {4, FindOne, nullptr}, {6, FindNone, nullptr}};

class FixerModel : public ::testing::Test {
 protected:
  std::string IgnoreText() {
    auto bytes = tm.files().ReadFile(model.IgnoreFile());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }

  test::TestMachine tm;
  core::ScanState state;
  ScanDriver driver{tm.machine(), state, {}, kChecks};
  RegistryFixerModel model{driver};
  core::NullProgress progress;
};

TEST_F(FixerModel, StepZeroShowsTheSelectionAndSelectAllTogglesEverySection) {
  tm.WriteText(app::BesideProgram(tm.machine().system, app::kScanSectionFile),
               "[Scan]\r\nFont Entries=0\r\n");
  model.EnterOptionsStep();
  EXPECT_FALSE(model.select_all());
  EXPECT_EQ(model.Section(5).picture, SectionPicture::kNotSelected);
  EXPECT_EQ(model.Section(4).picture, SectionPicture::kSelected);
  EXPECT_EQ(model.Section(4).count_text, "");

  model.SelectAllClick();
  EXPECT_TRUE(model.select_all());
  EXPECT_TRUE(driver.AllSelected());
  model.SelectAllClick();
  EXPECT_FALSE(driver.AnySelected());

  model.PictureClick(3, false);
  EXPECT_TRUE(driver.selected(3));
  model.PictureClick(3, true);  // the scan timer runs: ignored
  EXPECT_TRUE(driver.selected(3));
  model.PictureClick(18, false);
  EXPECT_EQ(model.Section(3).picture, SectionPicture::kSelected);
}

TEST_F(FixerModel, AfterAScanSectionsShowTheirOutcomeAndTheListIsBuiltClosed) {
  driver.SetAllSelected(true);
  driver.SetSelected(6, false);
  const ScanOutcome outcome = driver.ScanNow(progress);
  model.ScanFinished(outcome);
  EXPECT_EQ(model.step(), ScanStep::kResults);
  EXPECT_EQ(model.warning_text(), "3 Faults Found");
  EXPECT_EQ(model.header_text(), "Elapsed time: 0 second");
  EXPECT_EQ(model.list().size(), 2);
  EXPECT_FALSE(model.list().row(0).expanded);
  EXPECT_TRUE(model.CanRepair());

  const SectionDisplay two = model.Section(2);
  EXPECT_EQ(two.picture, SectionPicture::kFaults);
  EXPECT_EQ(two.count_text, "2");
  EXPECT_TRUE(two.count_red);
  const SectionDisplay three = model.Section(3);  // selected, no check built
  EXPECT_EQ(three.picture, SectionPicture::kClean);
  EXPECT_EQ(three.count_text, "0");
  EXPECT_FALSE(three.count_red);
  const SectionDisplay six = model.Section(6);  // not selected: no count
  EXPECT_EQ(six.picture, SectionPicture::kClean);
  EXPECT_EQ(six.count_text, "");

  // "Select All" on the Repair page works on the problems.
  model.SelectAllClick();
  EXPECT_FALSE(model.select_all());
  EXPECT_EQ(driver.contents().CheckedCount(2), 0);
  EXPECT_FALSE(driver.AllSelected());  // the section choice is untouched
}

TEST_F(FixerModel, NothingFoundGoesToTheFinishPageWithNoList) {
  driver.SetAllSelected(false);
  driver.SetSelected(6, true);
  model.ScanFinished(driver.ScanNow(progress));
  EXPECT_EQ(model.step(), ScanStep::kFinished);
  EXPECT_FALSE(model.CanRepair());
  ASSERT_EQ(driver.outcomes().Count(), 1);
  EXPECT_EQ(driver.outcomes().Items(0).Content.Name, "Faults Found: 0");
}

TEST_F(FixerModel, IgnoreListActionsRebuildTheListOpen) {
  model.ScanFinished(driver.ScanNow(progress));
  // One problem through its row's link: the header counts faults.
  ASSERT_TRUE(model.list().row(0).header);
  model.list().ToggleGroup(0);
  ASSERT_TRUE(model.AddRowToIgnoreList(2));   // HKEY_LOCAL_MACHINE\A\1
  EXPECT_FALSE(model.AddRowToIgnoreList(0));  // a header is no problem
  EXPECT_EQ(IgnoreText(), "Application Paths|HKEY_LOCAL_MACHINE\\A\\1|v\r\n");
  EXPECT_EQ(model.header_text(), "2 Faults Found");
  ASSERT_EQ(model.list().size(), 4);  // both groups, open
  EXPECT_TRUE(model.list().row(0).expanded);
  EXPECT_EQ(model.list().row(0).count, 1);

  // The checked ones: the unchecked problem stays and comes back checked.
  model.list().ToggleProblemCheck(1);
  EXPECT_EQ(model.AddCheckedToIgnoreList(), 1);
  EXPECT_EQ(model.header_text(), "1 Entries Found");
  ASSERT_EQ(model.list().size(), 2);
  EXPECT_EQ(model.list().row(0).section, 2);
  EXPECT_TRUE(model.list().ProblemChecked(1));
  EXPECT_EQ(IgnoreText(),
            "Application Paths|HKEY_LOCAL_MACHINE\\A\\1|v\r\n"
            "File Extensions|HKEY_CLASSES_ROOT\\.x|default\r\n");

  // The Exclude page shows both lines.
  ASSERT_TRUE(model.TabClick(FixerTab::kExclude));
  ASSERT_EQ(model.exclude().rows().size(), 2u);
  EXPECT_EQ(model.exclude().rows()[1].category, "File Extensions");
  EXPECT_EQ(model.exclude().rows()[1].key_path, "HKEY_CLASSES_ROOT\\.x");
}

TEST_F(FixerModel, TabsAreRefusedWhileScanningAndTheScanTabEndsACancelledRepair) {
  state.value = core::kScanning;
  EXPECT_FALSE(model.TabClick(FixerTab::kExclude));
  EXPECT_EQ(model.tab(), FixerTab::kScan);

  state.value = core::kIdle;
  model.ScanFinished(driver.ScanNow(progress));
  state.value = core::kRepairCancelled;
  model.RepairFinished();
  EXPECT_EQ(model.step(), ScanStep::kFinished);
  ASSERT_TRUE(model.TabClick(FixerTab::kScheduled));
  EXPECT_EQ(state.value, core::kRepairCancelled);
  ASSERT_TRUE(model.TabClick(FixerTab::kScan));
  EXPECT_EQ(state.value, core::kIdle);
  EXPECT_EQ(model.step(), ScanStep::kOptions);
}

TEST_F(FixerModel, FinishAndBackEmptyEverything) {
  model.ScanFinished(driver.ScanNow(progress));
  state.value = core::kRepairCancelled;
  model.FinishOrBack();
  EXPECT_EQ(state.value, core::kIdle);
  EXPECT_EQ(model.step(), ScanStep::kOptions);
  EXPECT_TRUE(model.list().empty());
  EXPECT_EQ(driver.contents().TotalCount(), 0);
  EXPECT_EQ(driver.outcomes().Count(), 0);
  EXPECT_EQ(model.Section(2).picture, SectionPicture::kSelected);
}

}  // namespace
}  // namespace corvane::regclean
