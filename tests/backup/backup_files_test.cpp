/*
 * Tests the registry backup list, restoring a backup, removing one and making a full backup, all
 * on a simulated machine. LoadBackupList reads the RepairBackup and FullBackup folders under the
 * program folder. RestoreBackup imports a .reg file, and only after a complete import does it
 * record the file in AlreadyRestore.ini with the clock's time. LoadBackupList reads that log back
 * to fill WasRestored, so the status survives reloading the list. MakeFullBackup writes a file
 * that goes through the same restore path.
 */
#include "backup/backup_files.h"
#include "changes/reg_backup.h"

#include <gtest/gtest.h>

#include "backup/backup_actions.h"
#include "regclean/test_machine.h"

namespace corvane::backup {
namespace {

using core::RootKey;

// Both folders end in a backslash, so file paths are built by plain concatenation and the list's
// Folder field compares equal.
constexpr char kRepairDir[] = "C:\\Program Files\\Corvane\\RepairBackup\\";
constexpr char kFullDir[] = "C:\\Program Files\\Corvane\\FullBackup\\";

// A registry cleaner backup of one value, as the repair writes it.
std::string RepairBackupText() {
  // In REGEDIT4 text a backslash inside a string is written twice, so this C++ literal puts
  // C:\\x.exe into the file, and it imports as C:\x.exe.
  return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vendor]\r\n\"Path\"=\"C:\\\\x."
         "exe\"\r\n\r\n";
}

// Writes a file, making its folder first.
void Plant(regclean::test::TestMachine& tm, const std::string& path, const std::string& text) {
  tm.machine().files.CreateDirectory(platform::ExtractFileDir(path));
  tm.WriteText(path, text);
}

TEST(BackupList, RepairBackupsFirstAndTheRestoreStatusLivesInTheLog) {
  regclean::test::TestMachine tm;
  // Missing backup folders give an empty list rather than an error.
  EXPECT_TRUE(LoadBackupList(tm.machine()).empty());  // neither folder exists

  // Files are planted out of order, one with an upper-case .REG ending, plus an .ini file that
  // must not be listed.
  Plant(tm, std::string(kFullDir) + "Backup_20240101_120000.reg", "REGEDIT4\r\n");
  Plant(tm, std::string(kRepairDir) + "_20240301_080000.reg", RepairBackupText());
  Plant(tm, std::string(kRepairDir) + "_20240201_080000.REG", RepairBackupText());
  Plant(tm, std::string(kRepairDir) + "speedRestore20240101.ini", "[x]\r\n");
  auto list = LoadBackupList(tm.machine());
  // Only the three .reg files count; the .ini file is skipped.
  ASSERT_EQ(list.size(), 3u);
  // Repair backups come first, in ascending name order regardless of planting order, followed by
  // full backups.
  EXPECT_EQ(list[0].FilePath, std::string(kRepairDir) + "_20240201_080000.REG");
  EXPECT_EQ(list[1].FilePath, std::string(kRepairDir) + "_20240301_080000.reg");
  EXPECT_EQ(list[2].FilePath, std::string(kFullDir) + "Backup_20240101_120000.reg");
  EXPECT_EQ(list[0].TypeText, "Repair Backup");
  EXPECT_EQ(list[2].TypeText, "Full Backup");
  EXPECT_EQ(list[2].Folder, kFullDir);
  // The full backup holds "REGEDIT4\r\n", which is 10 bytes, shown as "10 Byte".
  EXPECT_EQ(list[2].SizeText, "10 Byte");
  EXPECT_FALSE(list[1].WasRestored);

  core::NullProgress progress;
  // A fixed clock makes the restore time recorded in the log exact.
  tm.sim().clock().SetNow({2024, 3, 20, 14, 5, 9});
  ASSERT_TRUE(RestoreBackup(tm.machine(), list[1].FilePath, progress).ok);
  EXPECT_EQ(
      *tm.machine().registry.OpenRead(RootKey::CurrentUser, "Software\\Vendor")->ReadString("Path"),
      "C:\\x.exe");

  // Read again, as after a restart: the status comes from AlreadyRestore.ini.
  list = LoadBackupList(tm.machine());
  EXPECT_FALSE(list[0].WasRestored);
  ASSERT_TRUE(list[1].WasRestored);
  EXPECT_EQ(list[1].Restored, (core::DateTime{2024, 3, 20, 14, 5, 9}));
  const auto log = tm.machine().files.ReadFile("C:\\Program Files\\Corvane\\AlreadyRestore.ini");
  ASSERT_TRUE(log);
  // The log key is the file name without its .reg ending, and the value is the restore time in
  // year-month-day hour:minute:second form.
  EXPECT_NE(std::string(log->begin(), log->end()).find("_20240301_080000=2024-03-20 14:05:09"),
            std::string::npos);
}

TEST(BackupList, RestoreLogKeyDropsEveryRegEnding) {
  // The ending is stripped repeatedly and without regard to case, so "a.reg.REG" becomes "a".
  EXPECT_EQ(RestoreLogKey("_20240301_080000.reg"), "_20240301_080000");
  EXPECT_EQ(RestoreLogKey("a.reg.REG"), "a");
  // A file name beginning with an underscore is attributed to Repair Backup.
  EXPECT_EQ(changes::BackupToolName("_20240301_080000.reg"), "Repair Backup");
}

TEST(BackupRestore, FullBackupThenRestoreGivesTheRegistryBack) {
  regclean::test::TestMachine tm;
  // The data covers a non-ASCII string, a dword, a default value with an empty name, a
  // multi-string and a binary value, so the round trip exercises every type written.
  tm.Key(RootKey::CurrentUser, "Software\\Vendor\\Deep")
      .String("Name", "\xE4\xB8\xAD")
      .Dword("n", 7);
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\.abc").String("", "abcfile");
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Multi")
      .Value("m", core::RawValue::MultiString({"a", "b"}))
      .Value("b", core::RawValue::Binary({1, 2, 3}));
  // Snapshots compare the whole simulated registry, so a restore must recreate exactly these keys
  // and values.
  const auto before = tm.Snapshot();
  core::NullProgress progress;
  const auto backup = MakeFullBackup(tm.machine(), progress);
  ASSERT_TRUE(backup.ok()) << backup.error;

  auto& reg = tm.machine().registry;
  // Three kinds of damage follow: a deleted subtree, a changed default value, and value b turned
  // from binary into a dword.
  reg.DeleteKeyTree(RootKey::CurrentUser, "Software\\Vendor");
  reg.OpenWrite(RootKey::LocalMachine, "SOFTWARE\\Classes\\.abc", false)->WriteString("", "other");
  reg.OpenWrite(RootKey::LocalMachine, "SOFTWARE\\Multi", false)->WriteDword("b", 9);
  ASSERT_NE(tm.Snapshot(), before);

  const auto outcome = RestoreBackup(tm.machine(), backup.file, progress);
  EXPECT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(outcome.message, kRestoredText);
  // Equal snapshots show that the deleted tree returns and that b gets its binary type back.
  EXPECT_EQ(tm.Snapshot(), before);
  const auto list = LoadBackupList(tm.machine());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].WasRestored);
}

TEST(BackupRestore, AKeyTheRegistryRefusesIsReportedAndNotRecorded) {
  regclean::test::TestMachine tm;
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Locked").String("v", "old");
  const std::string file = std::string(kRepairDir) + "_20240301_080000.reg";
  Plant(tm, file,
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked]\r\n\"v\"=\"new\"\r\n"
        "\"w\"=dword:00000001\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Open]\r\n\"v\"=\"x\"\r\n");
  tm.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Locked");
  core::NullProgress progress;
  // The locked key's one key and two values fail, while the open key's value is still written.
  const auto outcome = RestoreBackup(tm.machine(), file, progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.import.missing_keys, 1u);
  EXPECT_EQ(outcome.import.missing_values, 2u);
  // The counts cover the whole file: two keys and three values, of which one key and two values
  // failed.
  EXPECT_EQ(outcome.message,
            "The registry was not restored completely: 1 of 2 keys and 2 of 3 values could not be "
            "written.");
  // The failure does not roll back what was written.
  EXPECT_TRUE(tm.machine().registry.KeyExists(RootKey::LocalMachine, "SOFTWARE\\Open"));
  // An incomplete restore writes no log entry, so the backup is not shown as restored.
  EXPECT_FALSE(tm.machine().files.Exists("C:\\Program Files\\Corvane\\AlreadyRestore.ini"));
  EXPECT_FALSE(LoadBackupList(tm.machine())[0].WasRestored);
}

TEST(BackupRestore, ADamagedFileChangesNothing) {
  regclean::test::TestMachine tm;
  const std::string file = std::string(kRepairDir) + "_1.reg";
  // The unterminated "[broken" header makes the file unreadable as a whole, so even the valid
  // section before it is not written.
  Plant(tm, file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"v\"=\"x\"\r\n[broken\r\n");
  core::NullProgress progress;
  const auto outcome = RestoreBackup(tm.machine(), file, progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.import.read);
  EXPECT_FALSE(tm.machine().registry.KeyExists(RootKey::CurrentUser, "Software\\A"));
  // A path that does not exist fails in the same way.
  EXPECT_FALSE(RestoreBackup(tm.machine(), file + "x", progress).ok);  // no such file
}

TEST(BackupRemove, DeletesOnlyWhatIsThere) {
  regclean::test::TestMachine tm;
  const std::string kept = std::string(kFullDir) + "Backup_1.reg";
  const std::string gone = std::string(kFullDir) + "Backup_2.reg";
  Plant(tm, kept, "REGEDIT4\r\n");
  Plant(tm, gone, "REGEDIT4\r\n");
  auto& files = tm.machine().files;
  // Removal has three outcomes: Removed, Missing when the file is already gone, and Failed when
  // the delete does not succeed.
  EXPECT_EQ(RemoveBackup(files, gone), RemoveOutcome::Removed);
  EXPECT_FALSE(files.Exists(gone));
  // Deleted meanwhile: nothing happens, nothing else is touched.
  EXPECT_EQ(RemoveBackup(files, gone), RemoveOutcome::Missing);
  EXPECT_TRUE(files.Exists(kept));
  tm.files().LockFile(kept);
  // A locked file reports Failed and stays on disk.
  EXPECT_EQ(RemoveBackup(files, kept), RemoveOutcome::Failed);
  EXPECT_TRUE(files.Exists(kept));
}

TEST(BackupFull, AFailedWriteIsReported) {
  regclean::test::TestMachine tm;
  tm.Key(RootKey::CurrentUser, "Software\\Vendor").String("a", "b");
  // With drive C full the backup file cannot be written, and MakeFullBackup reports failure.
  tm.files().SetDiskFull('C');
  core::NullProgress progress;
  EXPECT_FALSE(MakeFullBackup(tm.machine(), progress).ok());
}

}  // namespace
}  // namespace corvane::backup
