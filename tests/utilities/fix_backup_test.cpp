// The repair tools' one-file backup: what it holds, and that importing it
// gives the registry back exactly.
#include <gtest/gtest.h>

#include "backup/backup_files.h"
#include "backup/reg_import.h"
#include "changes/perform_change.h"
#include "regclean/test_machine.h"
#include "utilities/fix_backup.h"

namespace corvane::utilities {
namespace {

using changes::ChangeKind;
using changes::ChangeStep;
using core::RawValue;
using core::RootKey;

class FixBackupTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> ReadBackup(const std::string& file) {
    auto bytes = m_.files().ReadFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
  void Restore(const std::string& file) {
    core::NullProgress progress;
    const auto result = backup::ImportRegFile(m_.registry(), ReadBackup(file), progress);
    EXPECT_TRUE(result.complete()) << result.error;
  }
  regclean::test::TestMachine m_;
};

TEST_F(FixBackupTest, ImportingTheBackupUndoesEveryKindOfStep) {
  m_.Key(RootKey::CurrentUser, "Software\\Policies\\Shop")
      .Dword("NoRun", 1)
      .String("Title", "Hijacked")
      .Binary("Blob", {1, 2, 3});
  auto tree = m_.Key(RootKey::LocalMachine, "SOFTWARE\\Ext\\{A}");
  tree.ExpandString("Icon", "%SystemRoot%\\x.ico").MultiString("List", {"a", "b"});
  tree.Subkey("Deep").Qword("Q", 7);
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Ext").String("Keep", "yes");
  m_.Key(RootKey::Users, ".DEFAULT\\Software");
  const auto before = m_.Snapshot();

  const std::vector<ChangeStep> steps = {
      // overwrite, add, delete a value; the same value again; a new key; a subtree
      {.kind = ChangeKind::SetValue,
       .name = "a",
       .root = RootKey::CurrentUser,
       .path = "Software\\Policies\\Shop",
       .value_name = "NoRun",
       .value = RawValue::Dword(0),
       .create_key = true},
      {.kind = ChangeKind::SetValue,
       .name = "b",
       .root = RootKey::CurrentUser,
       .path = "Software\\Policies\\Shop",
       .value_name = "Added",
       .value = RawValue::Dword(0),
       .create_key = true},
      {.kind = ChangeKind::DeleteValue,
       .name = "c",
       .root = RootKey::CurrentUser,
       .path = "Software\\Policies\\Shop",
       .value_name = "Title"},
      {.kind = ChangeKind::SetValue,
       .name = "d",
       .root = RootKey::CurrentUser,
       .path = "Software\\Policies\\Shop",
       .value_name = "NoRun",
       .value = RawValue::Dword(5),
       .create_key = true},
      {.kind = ChangeKind::SetValue,
       .name = "e",
       .root = RootKey::Users,
       .path = ".DEFAULT\\Software\\New\\Deeper",
       .value_name = "X",
       .value = RawValue::String("1"),
       .create_key = true},
      {.kind = ChangeKind::DeleteKeyTree,
       .name = "f",
       .root = RootKey::LocalMachine,
       .path = "SOFTWARE\\Ext\\{A}"},
  };
  const FixBackupResult backup = WriteFixBackup(m_.machine(), kBrowserRepairBackupPrefix, steps);
  ASSERT_TRUE(backup.ok) << backup.error;
  ASSERT_FALSE(backup.file.empty());
  for (const auto& step : steps)
    ASSERT_TRUE(changes::PerformChange(m_.machine(), step).succeeded()) << step.name;
  ASSERT_NE(m_.Snapshot(), before);

  Restore(backup.file);
  EXPECT_EQ(m_.Snapshot(), before);
}

TEST_F(FixBackupTest, AValueTouchedTwiceIsKeptOnceAsBeforeTheRun) {
  m_.Key(RootKey::CurrentUser, "Software\\P").Dword("V", 9);
  const ChangeStep set{.kind = ChangeKind::SetValue,
                       .name = "s",
                       .root = RootKey::CurrentUser,
                       .path = "Software\\P",
                       .value_name = "V",
                       .value = RawValue::Dword(0)};
  const ChangeStep del{.kind = ChangeKind::DeleteValue,
                       .name = "d",
                       .root = RootKey::CurrentUser,
                       .path = "software\\p",
                       .value_name = "v"};
  std::vector<formats::RegFileKey> keys;
  std::string reason;
  ASSERT_TRUE(CollectFixBackup(m_.registry(), std::vector{set, del, set}, keys, reason));
  ASSERT_EQ(keys.size(), 1u);
  ASSERT_EQ(keys[0].values.size(), 1u);
  EXPECT_EQ(keys[0].values[0].value, RawValue::Dword(9));
}

TEST_F(FixBackupTest, NothingThereWritesNoFileAndAnUnreadableKeyRefusesTheRun) {
  const ChangeStep gone{.kind = ChangeKind::DeleteValue,
                        .name = "g",
                        .root = RootKey::CurrentUser,
                        .path = "Software\\Missing",
                        .value_name = "V"};
  const FixBackupResult none =
      WriteFixBackup(m_.machine(), kErrorFixBackupPrefix, std::vector{gone});
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.file.empty());

  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Locked").Dword("V", 1);
  m_.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Locked");
  const ChangeStep locked{.kind = ChangeKind::DeleteKeyTree,
                          .name = "HKLM\\SOFTWARE\\Locked",
                          .root = RootKey::LocalMachine,
                          .path = "SOFTWARE\\Locked"};
  const FixBackupResult refused =
      WriteFixBackup(m_.machine(), kErrorFixBackupPrefix, std::vector{locked});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("HKLM\\SOFTWARE\\Locked"), std::string::npos) << refused.error;
}

TEST(FixBackupNames, TheRegistryBackupWindowNamesTheTool) {
  EXPECT_EQ(
      backup::RepairBackupType(std::string(kBrowserRepairBackupPrefix) + "20240301_080000.reg"),
      "Browser Repair");
  EXPECT_EQ(backup::RepairBackupType(std::string(kErrorFixBackupPrefix) + "20240301_080000.reg"),
            "Error Fix");
}

}  // namespace
}  // namespace corvane::utilities
