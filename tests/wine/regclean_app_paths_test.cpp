// The registry cleaner end to end on Wine's real registry: broken App Paths
// entries are found, repaired behind a backup, and regedit /s of that backup
// brings them back exactly.
#include <gtest/gtest.h>

#include <map>

#include "app/program_files.h"
#include "core/scan_state.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "wine/wine_test_env.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;
using wine_tests::Live;

// Each planted entry is a subkey of this HKEY_LOCAL_MACHINE path, named after its program.
constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// The values of a key and its subkeys, by "subkey|value".
std::map<std::string, RawValue> ReadTree(const std::string& path) {
  // Reads one level of subkeys only, keyed "subkey|value": the entry's own values get an empty
  // subkey part ("|Path"), and the nested value becomes "SupportedTypes|.abc". A key that cannot
  // be opened yields an empty map.
  std::map<std::string, RawValue> out;
  auto& reg = Live().registry();
  auto key = reg.OpenRead(RootKey::LocalMachine, path);
  if (!key) return out;
  for (const auto& name : key->ValueNames())
    if (auto v = key->Read(name)) out["|" + name] = *v;
  for (const auto& sub : key->SubkeyNames())
    if (auto k = reg.OpenRead(RootKey::LocalMachine, path + "\\" + sub))
      for (const auto& name : k->ValueNames())
        if (auto v = k->Read(name)) out[sub + "|" + name] = *v;
  return out;
}

// regedit.exe sits in the Windows folder (and on Wine in system32 too).
std::string ExistingProgram() {
  // Returns the first of the two folders that holds regedit.exe, or an empty string when neither
  // does; the test asserts it is not empty.
  auto& sys = Live().system();
  for (const auto& dir : {sys.WindowsDirectory(), sys.SystemDirectory()}) {
    const std::string file = dir + "\\regedit.exe";
    if (Live().files().FileExists(file)) return file;
  }
  return {};
}

class RegcleanOnWine : public ::testing::Test {
 protected:
  // Runs even after a failed assertion, so every planted key, the backup, the backup folder and
  // the two scan files under the program directory are removed each time.
  void TearDown() override {
    auto& reg = Live().registry();
    for (const auto& name : names_) reg.DeleteKeyTree(RootKey::LocalMachine, Path(name));
    auto& fs = Live().files();
    const std::string dir = Live().system().ProgramDirectory();
    if (!backup_.empty()) fs.DeleteFile(backup_);
    fs.RemoveDirectory(platform::JoinPath(dir, changes::kRepairBackupFolder));
    fs.DeleteFile(platform::JoinPath(dir, app::kScanResultFile));
    fs.DeleteFile(platform::JoinPath(dir, app::kScanSectionFile));
  }

  std::string Plant(const std::string& prefix) {
    // The name is recorded before any key is written, so TearDown deletes it even if the writing
    // fails part way.
    names_.push_back(wine_tests::UniqueName(prefix) + ".exe");
    return names_.back();
  }
  static std::string Path(const std::string& name) { return std::string(kAppPaths) + "\\" + name; }

  std::vector<std::string> names_;
  std::string backup_;
};

TEST_F(RegcleanOnWine, ScanRepairAndRestoreThroughRegedit) {
  auto& reg = Live().registry();
  ASSERT_FALSE(ExistingProgram().empty());
  const std::string broken = Plant("CorvaneBroken");
  const std::string bare = Plant("CorvaneBare");
  const std::string fine = Plant("CorvaneFine");
  {
    auto k = reg.OpenWrite(RootKey::LocalMachine, Path(broken), true);
    ASSERT_TRUE(k);
    // The default value and Path point into a folder that does not exist; the binary, DWORD,
    // multi-string and non-ASCII values check that the restore through regedit brings back each of
    // these types.
    k->WriteString("", "C:\\CorvaneMissing\\" + broken);
    k->WriteString("Path", "C:\\CorvaneMissing");
    k->Write("Flags", RawValue::Binary({1, 2, 3, 0xFF}));
    k->WriteDword("Count", 256);
    k->Write("Multi", RawValue::MultiString({"a", "\xC3\x9C"}));
    k->WriteString("Unicode \xE4\xB8\xAD", "\xE6\x96\x87");
    // A nested key, so the backup and restore must also cover subkeys.
    auto sub = reg.OpenWrite(RootKey::LocalMachine, Path(broken) + "\\SupportedTypes", true);
    ASSERT_TRUE(sub);
    sub->WriteString(".abc", "");
    auto b = reg.OpenWrite(RootKey::LocalMachine, Path(bare), true);
    ASSERT_TRUE(b);
    // The default value is a bare file name and Path ends in a backslash, so the scan reports
    // "C:\CorvaneMissing\" + bare as its program, as checked below.
    b->WriteString("", bare);
    b->WriteString("Path", "C:\\CorvaneMissing\\");
    // An entry whose program exists is left alone.
    auto f = reg.OpenWrite(RootKey::LocalMachine, Path(fine), true);
    ASSERT_TRUE(f);
    f->WriteString("", ExistingProgram());
  }
  // Snapshots taken before the scan, to compare with the trees after the restore.
  const auto before_broken = ReadTree(Path(broken));
  const auto before_bare = ReadTree(Path(bare));

  core::ScanState state;
  ScanDriver driver(Live().machine(), state, {});
  driver.set_save_selection(false);
  driver.SetAllSelected(false);
  // Only section 2 is scanned.
  driver.SetSelected(2, true);
  core::NullProgress progress;
  driver.ScanNow(progress);

  // Only our entries are repaired; whatever else the prefix has stays.
  std::map<std::string, std::string> found;
  for (auto& item : driver.contents().Section(2)) {
    found[item.Content.KeyName] = item.Content.ValueData;
    // Every record is unchecked except these two, so entries the prefix already had are not
    // repaired.
    item.Content.Selected = item.Content.KeyName == broken || item.Content.KeyName == bare;
  }
  ASSERT_TRUE(found.count(broken));
  EXPECT_EQ(found[broken], "C:\\CorvaneMissing\\" + broken);
  ASSERT_TRUE(found.count(bare));
  EXPECT_EQ(found[bare], "C:\\CorvaneMissing\\" + bare);
  // Its program is regedit.exe, which exists, so it is not reported.
  EXPECT_FALSE(found.count(fine));

  RepairPipeline pipeline(Live().machine(), state, driver.contents(), driver.outcomes());
  // The backup is written before the repair; its file goes into backup_ so TearDown deletes it.
  const auto& backup = pipeline.Backup(true);
  ASSERT_TRUE(backup.ok) << backup.error;
  ASSERT_FALSE(backup.file.empty());
  backup_ = backup.file;
  pipeline.Repair(progress);
  // Exactly the two checked records were repaired.
  ASSERT_EQ(driver.outcomes().Count(), 2);
  for (const auto& row : driver.outcomes())
    EXPECT_EQ(row.Content.Status, "Repaired Successfully") << row.Content.Name;
  // The repair removes each broken entry's whole key, while the healthy one stays.
  EXPECT_FALSE(reg.KeyExists(RootKey::LocalMachine, Path(broken)));
  EXPECT_FALSE(reg.KeyExists(RootKey::LocalMachine, Path(bare)));
  EXPECT_TRUE(reg.KeyExists(RootKey::LocalMachine, Path(fine)));

  // Reading the trees right after this call relies on the import having finished.
  const auto result = Live().processes().Start("regedit.exe /s \"" + backup.file + "\"",
                                               platform::ShowWindow::Hidden, true);
  ASSERT_TRUE(result.status.ok());
  // Equal maps mean every name, type and value came back as it was before the repair.
  EXPECT_EQ(ReadTree(Path(broken)), before_broken);
  EXPECT_EQ(ReadTree(Path(bare)), before_bare);
}

}  // namespace
}  // namespace corvane::regclean
