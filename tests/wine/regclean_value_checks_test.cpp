// The software settings and shared DLL checks on Wine's real registry and
// file system: our planted faults are found next to their healthy twins and
// repaired, and nothing else of the prefix is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "app/program_files.h"
#include "core/scan_state.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "wine/wine_test_env.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using wine_tests::Live;

constexpr char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";

class ValueChecksOnWine : public ::testing::Test {
 protected:
  void TearDown() override {
    if (auto key = Live().registry().OpenWrite(RootKey::LocalMachine, kSharedDlls, false))
      for (const auto& name : shared_dll_values_) key->DeleteValue(name);
    auto& fs = Live().files();
    const std::string dir = Live().system().ProgramDirectory();
    const std::string backups = platform::JoinPath(dir, changes::kRepairBackupFolder);
    for (const auto& entry : fs.List(backups))
      fs.DeleteFile(platform::JoinPath(backups, entry.name));
    fs.RemoveDirectory(backups);
    fs.DeleteFile(platform::JoinPath(dir, app::kScanResultFile));
  }

  // Scans one section; keeps only the records whose KeyPath is ours checked
  // and returns them by ValueName.
  std::map<std::string, ProblemRecord> ScanOurs(int section, const std::string& key_path) {
    driver_.set_save_selection(false);
    driver_.SetAllSelected(false);
    driver_.SetSelected(section, true);
    core::NullProgress progress;
    driver_.ScanNow(progress);
    std::map<std::string, ProblemRecord> ours;
    for (auto& item : driver_.contents().Section(section)) {
      item.Content.Selected = item.Content.KeyPath == key_path;
      if (item.Content.Selected) ours[item.Content.ValueName] = item.Content;
    }
    return ours;
  }

  void RepairChecked() {
    RepairPipeline pipeline(Live().machine(), state_, driver_.contents(), driver_.outcomes());
    pipeline.Backup(true);
    core::NullProgress progress;
    pipeline.Repair(progress);
    EXPECT_EQ(pipeline.failed(), 0);
  }

  std::string Regedit() {
    const std::string file = Live().system().WindowsDirectory() + "\\regedit.exe";
    EXPECT_TRUE(Live().files().FileExists(file)) << file;
    return file;
  }

  std::vector<std::string> shared_dll_values_;
  core::ScanState state_;
  ScanDriver driver_{Live().machine(), state_, {}};
};

TEST_F(ValueChecksOnWine, UserSoftwareSettings) {
  wine_tests::ScratchKey scratch;
  // A plain folder name has no dots, dashes or the like.
  std::string missing = "C:\\" + wine_tests::UniqueName("CorvaneMissing");
  std::replace(missing.begin(), missing.end(), '-', ' ');
  std::string upper_regedit = Regedit();
  for (char& c : upper_regedit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  {
    auto key = Live().registry().OpenWrite(RootKey::CurrentUser, scratch.path(), false);
    ASSERT_TRUE(key);
    key->WriteString("gone", "\"" + missing + "\\app.exe\" /s");
    key->WriteString("here", upper_regedit + " /s");
    key->WriteString("folder gone", missing);
    key->WriteString("folder here", Live().system().WindowsDirectory());
    key->WriteExpandString("expanded", "%SystemRoot%\\regedit.exe");
    key->WriteString("", missing + "\\default.exe");
    key->WriteString("version text", "e:1.1.0.0");
  }
  // A URL protocol class, as browsers and apps register them: its default
  // value names no file.
  {
    auto proto =
        Live().registry().OpenWrite(RootKey::CurrentUser, scratch.path() + "\\proto", true);
    ASSERT_TRUE(proto);
    proto->WriteString("", "URL:Corvane Test Protocol");
    proto->WriteString("URL Protocol", "");
  }
  // The system check walks the whole registry and meets the key below HKEY_USERS.
  const std::string users_path = "HKEY_USERS\\" + Live().system().UserSid() + "\\" + scratch.path();
  auto system = ScanOurs(15, users_path);
  EXPECT_EQ(system.size(), 3u);
  EXPECT_EQ(system["default"].ValueData, missing + "\\default.exe");

  const std::string key_path = "HKEY_CURRENT_USER\\" + scratch.path();
  auto ours = ScanOurs(17, key_path);
  ASSERT_EQ(ours.size(), 3u);
  EXPECT_EQ(ours["gone"].ValueData, missing + "\\app.exe");
  EXPECT_EQ(ours["folder gone"].ValueData, missing);
  EXPECT_EQ(ours[""].ValueData, missing + "\\default.exe");

  EXPECT_TRUE(ScanOurs(17, key_path + "\\proto").empty());

  ScanOurs(17, key_path);
  RepairChecked();
  auto key = Live().registry().OpenRead(RootKey::CurrentUser, scratch.path());
  ASSERT_TRUE(key);
  auto left = key->ValueNames();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"expanded", "folder here", "here", "version text"}));
  EXPECT_TRUE(Live().registry().KeyExists(RootKey::CurrentUser, scratch.path() + "\\proto"));
}

TEST_F(ValueChecksOnWine, SharedDllUseCounts) {
  const std::string missing = "C:\\" + wine_tests::UniqueName("CorvaneMissing") + "\\shared.dll";
  const std::string regedit = Regedit();
  {
    auto key = Live().registry().OpenWrite(RootKey::LocalMachine, kSharedDlls, true);
    ASSERT_TRUE(key);
    // Were regedit in the prefix's own list, the test would remove it.
    ASSERT_FALSE(key->ValueExists(regedit));
    shared_dll_values_ = {missing, regedit};
    key->WriteDword(missing, 2);
    key->WriteDword(regedit, 0);  // unused although present
  }
  const std::string key_path = std::string("HKEY_LOCAL_MACHINE\\") + kSharedDlls;
  auto ours = ScanOurs(10, key_path);
  ASSERT_EQ(ours.count(missing), 1u);
  EXPECT_EQ(ours[missing].ValueData, "2");
  ASSERT_EQ(ours.count(regedit), 1u);
  EXPECT_EQ(ours[regedit].ValueData, "0");
  // Keep the prefix's own entries out of the repair.
  for (auto& item : driver_.contents().Section(10))
    item.Content.Selected = item.Content.ValueName == missing || item.Content.ValueName == regedit;

  RepairChecked();
  auto key = Live().registry().OpenRead(RootKey::LocalMachine, kSharedDlls);
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->ValueExists(missing));
  EXPECT_FALSE(key->ValueExists(regedit));
}

}  // namespace
}  // namespace corvane::regclean
