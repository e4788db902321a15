// The shortcut walk and the uninstall and recent-file checks end to end on
// Wine's real file system and registry.
#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <shlguid.h>
#include <shobjidl.h>

#include "app/program_files.h"
#include "core/scan_state.h"
#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "wine/shortcut_files.h"
#include "wine/wine_test_env.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using wine_tests::Live;

using wine_tests::SaveShortcut;

// One ScanState and ScanDriver serve a whole test, so a test can scan and repair several times in
// a row, as the uninstall test does.
class ShellChecksOnWine : public ::testing::Test {
 protected:
  void TearDown() override {
    auto& fs = Live().files();
    const std::string dir = Live().system().ProgramDirectory();
    // Only the last backup is left here; Repair deletes each earlier one before it writes a new
    // one.
    if (!backup.file.empty()) fs.DeleteFile(backup.file);
    fs.RemoveDirectory(platform::JoinPath(dir, changes::kRepairBackupFolder));
    fs.DeleteFile(platform::JoinPath(dir, app::kScanResultFile));
  }

  // Scans one section; keeps checked only the records whose KeyPath holds mark.
  std::vector<ProblemRecord> ScanOwn(int section, const std::string& mark) {
    driver.set_save_selection(false);
    driver.SetAllSelected(false);
    driver.SetSelected(section, true);
    core::NullProgress progress;
    driver.ScanNow(progress);
    std::vector<ProblemRecord> own;
    for (auto& item : driver.contents().Section(section)) {
      // The mark is matched as a substring of KeyPath, so any record under a scratch folder or key
      // name counts.
      item.Content.Selected = item.Content.KeyPath.find(mark) != std::string::npos;
      if (item.Content.Selected) own.push_back(item.Content);
    }
    return own;
  }

  void Repair() {
    // The previous backup is deleted first, so at most one backup file is left when the test ends.
    if (!backup.file.empty()) Live().files().DeleteFile(backup.file);
    RepairPipeline pipeline(Live().machine(), state, driver.contents(), driver.outcomes());
    backup = pipeline.Backup(true);
    // A failed assertion here returns only from this helper; the test itself carries on.
    ASSERT_TRUE(backup.ok) << backup.error;
    core::NullProgress progress;
    pipeline.Repair(progress);
  }

  core::ScanState state;
  ScanDriver driver{Live().machine(), state, {}};
  RepairBackupResult backup;
};

TEST_F(ShellChecksOnWine, ShortcutToADeletedProgramIsFoundAndDeleted) {
  wine_tests::ScratchDir dir;
  auto& files = Live().files();
  const std::string gone = dir / "gone.exe";
  const std::string here = dir / "here.exe";
  // Both targets exist when their shortcuts are saved; deleting one afterwards leaves Gone.lnk
  // pointing at a missing target.
  ASSERT_TRUE(files.WriteText(gone, "MZ").ok());
  ASSERT_TRUE(files.WriteText(here, "MZ").ok());
  SaveShortcut(dir / "Gone.lnk", gone);
  SaveShortcut(dir / "Here.lnk", here);
  ASSERT_TRUE(files.DeleteFile(gone).ok());

  // Section 8 is scanned, and only shortcuts inside the scratch folder are kept.
  const auto own = ScanOwn(8, dir.path());
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].KeyPath, dir / "Gone.lnk");
  EXPECT_EQ(own[0].ValueName, gone);
  EXPECT_EQ(own[0].Title, "The shortcut Gone.lnk in the folder " + (dir / "Gone.lnk") +
                              " linked to a missing target.");

  Repair();
  ASSERT_EQ(driver.outcomes().Count(), 1);
  EXPECT_EQ(driver.outcomes().Items(0).Content.Status, "Repaired Successfully");
  EXPECT_FALSE(files.Exists(dir / "Gone.lnk"));
  EXPECT_TRUE(files.Exists(dir / "Here.lnk"));
  EXPECT_EQ(backup.file, "");  // no registry data was removed
}

TEST_F(ShellChecksOnWine, UninstallAndRecentFileEntries) {
  auto& reg = Live().registry();
  const std::string name = wine_tests::UniqueName("CorvaneUninstall");
  const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
  {
    auto k = reg.OpenWrite(RootKey::LocalMachine, uninstall, true);
    ASSERT_TRUE(k);
    k->WriteString("DisplayName", name);
    // The quoted path is followed by an argument; the scan reports it without the quotes, as
    // checked below.
    k->WriteString("UninstallString", "\"C:\\CorvaneMissing\\" + name + "\\unins000.exe\" /SILENT");
  }
  const auto found = ScanOwn(16, name);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].ValueData, "C:\\CorvaneMissing\\" + name + "\\unins000.exe /SILENT");
  Repair();
  auto k = reg.OpenRead(RootKey::LocalMachine, uninstall);
  ASSERT_TRUE(k);
  // The repair removes only UninstallString and keeps DisplayName.
  EXPECT_EQ(k->ValueNames(), std::vector<std::string>{"DisplayName"});
  // The key is closed before its tree is deleted.
  k.reset();
  reg.DeleteKeyTree(RootKey::LocalMachine, uninstall);

  const std::string mru =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\" + name;
  {
    auto m = reg.OpenWrite(RootKey::CurrentUser, mru, true);
    ASSERT_TRUE(m);
    m->WriteString("a", "C:\\notes.txt");
    m->WriteString("MRUList", "a");
  }
  // Both the "a" entry and MRUList are reported.
  EXPECT_EQ(ScanOwn(9, name).size(), 2u);
  Repair();
  auto m = reg.OpenRead(RootKey::CurrentUser, mru);
  ASSERT_TRUE(m);
  // Every value is removed, but the key stays, so the test deletes it itself.
  EXPECT_TRUE(m->ValueNames().empty());
  m.reset();
  reg.DeleteKeyTree(RootKey::CurrentUser, mru);
}

}  // namespace
}  // namespace corvane::regclean
