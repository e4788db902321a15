// The backed-up change run: what its backup holds, that importing it gives
// the registry back exactly, and what happens when it cannot be written.
#include <gtest/gtest.h>

#include "changes/backup_run.h"
#include "changes/reg_import.h"
#include "regclean/test_machine.h"

namespace corvane::changes {
namespace {

using core::RawValue;
using core::RootKey;

// ReadBackup fails the test and returns no bytes when the file is missing. Restore imports a
// backup and requires every key and value to be written.
class BackupRunTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> ReadBackup(const std::string& file) {
    auto bytes = m_.files().ReadFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
  void Restore(const std::string& file) {
    core::NullProgress progress;
    const auto result = changes::ImportRegFile(m_.machine(), ReadBackup(file), progress);
    EXPECT_TRUE(result.complete()) << result.error;
  }
  regclean::test::TestMachine m_;
};

TEST_F(BackupRunTest, ImportingTheBackupUndoesEveryKindOfStep) {
  // The initial data covers every value type the steps touch.
  m_.Key(RootKey::CurrentUser, "Software\\Policies\\Shop")
      .Dword("NoRun", 1)
      .String("Title", "Hijacked")
      .Binary("Blob", {1, 2, 3});
  auto tree = m_.Key(RootKey::LocalMachine, "SOFTWARE\\Ext\\{A}");
  tree.ExpandString("Icon", "%SystemRoot%\\x.ico").MultiString("List", {"a", "b"});
  tree.Subkey("Deep").Qword("Q", 7);
  // Ext keeps its own value, so deleting the {A} subtree must leave Ext and Keep in place.
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Ext").String("Keep", "yes");
  // Only .DEFAULT\Software exists, so step e creates two keys. The snapshots can only match if the
  // backup removes them.
  m_.Key(RootKey::Users, ".DEFAULT\\Software");
  const auto before = m_.Snapshot();

  // Step d sets NoRun again after step a, so the backup must keep the value from before the run
  // (1), not the 0 that step a wrote.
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
  const BackedUpRun run =
      PerformWithBackup(m_.machine(), RepairBackupOptions(kBrowserRepairBackupPrefix), steps);
  // The backup is written before any step runs, and its file name starts with the given prefix.
  ASSERT_TRUE(run.backup_ok()) << run.backup.error;
  ASSERT_FALSE(run.backup.file.empty());
  // There is one outcome per step, in step order.
  ASSERT_EQ(run.outcomes.size(), steps.size());
  EXPECT_TRUE(run.all_succeeded());
  ASSERT_NE(m_.Snapshot(), before);

  Restore(run.backup.file);
  EXPECT_EQ(m_.Snapshot(), before);
}

TEST_F(BackupRunTest, AValueTouchedTwiceIsPutBackAsBeforeTheRun) {
  m_.Key(RootKey::CurrentUser, "Software\\P").Dword("V", 9);
  const ChangeStep set{.kind = ChangeKind::SetValue,
                       .name = "s",
                       .root = RootKey::CurrentUser,
                       .path = "Software\\P",
                       .value_name = "V",
                       .value = RawValue::Dword(0)};
  // The path and value name differ only in case, so all three steps touch the same value, and the
  // restore must give back the original 9.
  const ChangeStep del{.kind = ChangeKind::DeleteValue,
                       .name = "d",
                       .root = RootKey::CurrentUser,
                       .path = "software\\p",
                       .value_name = "v"};
  const auto before = m_.Snapshot();
  const BackedUpRun run = PerformWithBackup(
      m_.machine(), RepairBackupOptions(kErrorFixBackupPrefix), std::vector{set, del, set});
  ASSERT_TRUE(run.all_succeeded());
  Restore(run.backup.file);
  EXPECT_EQ(m_.Snapshot(), before);
}

TEST_F(BackupRunTest, NothingThereWritesNoFileAndAnUnreadableKeyStopsTheRun) {
  const ChangeStep gone{.kind = ChangeKind::DeleteValue,
                        .name = "g",
                        .root = RootKey::CurrentUser,
                        .path = "Software\\Missing",
                        .value_name = "V"};
  const BackedUpRun none = PerformWithBackup(
      m_.machine(), RepairBackupOptions(kErrorFixBackupPrefix), std::vector{gone});
  // Deleting a missing value is AlreadyDone with nothing to save, so no file is written yet the
  // backup still counts as successful.
  EXPECT_TRUE(none.backup_ok());
  EXPECT_TRUE(none.backup.file.empty());
  ASSERT_EQ(none.outcomes.size(), 1u);
  EXPECT_EQ(none.outcomes[0].result, ChangeResult::AlreadyDone);

  m_.Key(RootKey::CurrentUser, "Software\\Other").Dword("V", 1);
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Locked").Dword("V", 1);
  // The key that cannot be opened makes its step's data unreadable, and under the default option
  // the whole run stops.
  m_.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Locked");
  const ChangeStep other{.kind = ChangeKind::DeleteValue,
                         .name = "other",
                         .root = RootKey::CurrentUser,
                         .path = "Software\\Other",
                         .value_name = "V"};
  const ChangeStep locked{.kind = ChangeKind::DeleteKeyTree,
                          .name = "HKLM\\SOFTWARE\\Locked",
                          .root = RootKey::LocalMachine,
                          .path = "SOFTWARE\\Locked"};
  const auto before = m_.Snapshot();
  const BackedUpRun stopped = PerformWithBackup(
      m_.machine(), RepairBackupOptions(kErrorFixBackupPrefix), std::vector{other, locked});
  EXPECT_FALSE(stopped.backup_ok());
  // No outcomes at all: even the first step, which could be saved, is not performed.
  EXPECT_TRUE(stopped.outcomes.empty());
  EXPECT_NE(stopped.backup.error.find("HKLM\\SOFTWARE\\Locked"), std::string::npos)
      << stopped.backup.error;
  // The run stops before any step runs, so the registry is untouched.
  EXPECT_EQ(m_.Snapshot(), before);
}

// With RefuseStep, the step whose data cannot be saved is refused with the
// reason and the others go on, their undo in the backup.
TEST_F(BackupRunTest, AStepThatCannotBeSavedIsRefusedAlone) {
  m_.Key(RootKey::CurrentUser, "Software\\Other").Dword("V", 1);
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Locked").Dword("V", 1);
  // The snapshot is taken before the key is denied, so the restore below is compared against the
  // full original state.
  const auto before = m_.Snapshot();
  m_.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Locked");
  const std::vector<ChangeStep> steps{
      {.kind = ChangeKind::DeleteKeyTree,
       .name = "locked",
       .root = RootKey::LocalMachine,
       .path = "SOFTWARE\\Locked"},
      {.kind = ChangeKind::DeleteValue,
       .name = "other",
       .root = RootKey::CurrentUser,
       .path = "Software\\Other",
       .value_name = "V"},
  };
  std::vector<size_t> told;
  const BackedUpRun run = PerformWithBackup(
      m_.machine(), RepairBackupOptions(kActiveXBackupPrefix, UnsavedStep::RefuseStep), steps,
      [&](size_t i, const ChangeOutcome&) { told.push_back(i); });
  ASSERT_TRUE(run.backup_ok()) << run.backup.error;
  // problems holds one entry per step: the reason for the locked step, empty for the other.
  EXPECT_FALSE(run.backup.problems[0].empty());
  EXPECT_TRUE(run.backup.problems[1].empty());
  ASSERT_EQ(run.outcomes.size(), 2u);
  EXPECT_EQ(run.outcomes[0].result, ChangeResult::Refused);
  EXPECT_EQ(run.outcomes[1].result, ChangeResult::Done);
  EXPECT_EQ(told, (std::vector<size_t>{0, 1}));
  EXPECT_FALSE(run.all_succeeded());

  // Lifting the denial lets the restore complete; the locked key was never changed.
  m_.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Locked", false);
  Restore(run.backup.file);
  EXPECT_EQ(m_.Snapshot(), before);
}

// A backup that cannot be written changes nothing, and a run without a
// place keeps no file at all.
TEST_F(BackupRunTest, NoBackupWrittenNothingChangedAndNoPlaceNoFile) {
  m_.Key(RootKey::CurrentUser, "Software\\P").Dword("V", 1);
  const ChangeStep del{.kind = ChangeKind::DeleteValue,
                       .name = "d",
                       .root = RootKey::CurrentUser,
                       .path = "Software\\P",
                       .value_name = "V"};
  const auto before = m_.Snapshot();
  // With the disk full the backup cannot be written, so no step runs.
  m_.files().SetDiskFull('C');
  const BackedUpRun full = PerformWithBackup(
      m_.machine(), RepairBackupOptions(kUninstallBackupPrefix), std::vector{del});
  EXPECT_FALSE(full.backup_ok());
  EXPECT_NE(full.backup.error.find("the disk is full"), std::string::npos) << full.backup.error;
  EXPECT_EQ(m_.Snapshot(), before);

  // Empty options give no backup place, so the steps run and no file is kept.
  const BackedUpRun unsaved = PerformWithBackup(m_.machine(), {}, std::vector{del});
  ASSERT_TRUE(unsaved.all_succeeded());
  EXPECT_TRUE(unsaved.backup.file.empty());
  EXPECT_NE(m_.Snapshot(), before);
}

TEST(BackupToolNames, TheRegistryBackupWindowNamesTheTool) {
  // Each prefix, followed by a time stamp and .reg, names the tool that made the backup.
  const struct {
    std::string_view prefix;
    const char* tool;
  } cases[] = {
      {kRepairBackupPrefix, "Repair Backup"},
      {kUninstallBackupPrefix, "Uninstall Manager"},
      {kBrowserRepairBackupPrefix, "Browser Repair"},
      {kErrorFixBackupPrefix, "Error Fix"},
      {kActiveXBackupPrefix, "Block ActiveX"},
      {kJunkBackupPrefix, "Junk Remover"},
      {kSystemRestoreBackupPrefix, "System Restore"},
      {kWebLinkBackupPrefix, "Web Links"},
      {"Someone_", "Repair Backup"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BackupToolName(std::string(c.prefix) + "20240301_080000.reg"), c.tool) << c.prefix;
}

}  // namespace
}  // namespace corvane::changes
