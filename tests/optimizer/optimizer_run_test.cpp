// Optimisation runs and restores on a simulated PC: runs that share values,
// backups in the older form, services, and what the messages say.
#include <gtest/gtest.h>

#include "optimizer/optimize_backup.h"
#include "optimizer/optimize_models.h"
#include "optimizer/optimizer_run.h"
#include "optimizer/tweak_catalog.h"
#include "optimizer_test_machine.h"
#include "platform/ini_files.h"

namespace corvane::optimizer {
namespace {

using core::RawValue;
using core::RootKey;

// Registry paths the rows below touch, each relative to the root that the test opens it under.
constexpr char kPrefetch[] =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\PrefetchParameters";
constexpr char kPolSystem[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr char kPolExplorerCU[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr char kAvi[] = "SOFTWARE\\Classes\\CLSID\\{87D62D94-71B3-4b9a-9489-5FE6850DC73E}";
// The path where the fixture's WriteBackup puts hand-written backups in the older form.
constexpr char kOldForm[] = "C:\\Program Files\\Corvane\\RepairBackup\\speedRestore_old.ini";

// Turns 1-based page rows into checked tweak boxes; nothing else in the choice is set.
OptimizeChoice Rows(std::initializer_list<int> rows) {
  OptimizeChoice choice;
  for (int r : rows) choice.tweaks[r - 1] = true;
  return choice;
}

// Gives nullopt both when the key cannot be opened and when the value is missing.
std::optional<RawValue> Read(test::OptimizerMachine& m, RootKey root, const std::string& path,
                             const std::string& name) {
  auto key = m.registry().OpenRead(root, path);
  return key ? key->Read(name) : std::nullopt;
}

class OptimizerRun : public ::testing::Test {
 protected:
  void WriteBackup(const std::string& text) { m.WriteBackup("speedRestore_old.ini", text); }
  formats::IniFile Backup(const std::string& path) {
    return platform::LoadIniFile(m.files(), path);
  }
  test::OptimizerMachine m;
};

// Both rows change EnablePrefetcher, and each records the value it found. Row 9 records the
// original 3, and row 23 records 1, the value row 9 left.
TEST_F(OptimizerRun, RowsNineAndTwentyThreeSaveThePrefetcherInTurn) {
  m.Key(RootKey::LocalMachine, kPrefetch).Dword("EnablePrefetcher", 3);
  const RunReport run = Optimize(m.machine(), Rows({9, 23}));
  ASSERT_TRUE(run.ok());
  const auto ini = Backup(run.backup_file);
  EXPECT_EQ(ini.ReadString("Optimize the Windows Prefetcher Service", "F1"), "3");
  EXPECT_EQ(ini.ReadString("Machine speed is opened in the optimization", "F1"), "1");

  // This run's own records bring back the value from before the run.
  m.Key(RootKey::LocalMachine, kPrefetch).Dword("EnablePrefetcher", 1);
  // The run's own records are applied so that the earliest one wins, and 3 comes back over the
  // later 1.
  EXPECT_TRUE(RestoreBackup(m.machine(), run.backup_file).ok());
  EXPECT_EQ(Read(m, RootKey::LocalMachine, kPrefetch, "EnablePrefetcher"), RawValue::Dword(3));

  // A file in the older form: catalog number 1 (row 23) is restored before 9,
  // so row 9's value, the one from before the run, stays.
  WriteBackup(
      "[Machine speed is opened in the optimization]\r\nF1=1\r\nF2=\r\n"
      "[Optimize the Windows Prefetcher Service]\r\nF1=3\r\n");
  // Reset to the value the run left before restoring the older-form file.
  m.Key(RootKey::LocalMachine, kPrefetch).Dword("EnablePrefetcher", 1);
  const RunReport restore = RestoreBackup(m.machine(), kOldForm);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(Read(m, RootKey::LocalMachine, kPrefetch, "EnablePrefetcher"), RawValue::Dword(3));
}

TEST_F(OptimizerRun, TwoRowsOnOneValueAndOneKeyRestoreExactly) {
  // Rows 3 and 44 set the same value; row 3 creates the policy key, row 4
  // writes into it. All of it goes again.
  const auto before = m.Export();
  // Rows 9 and 23 add the shared prefetcher value to the two shared policy values.
  const RunReport run = Optimize(m.machine(), Rows({3, 4, 44, 9, 23}));
  ASSERT_TRUE(run.ok()) << OptimizeMessage(run, false);
  ASSERT_NE(m.Export(), before);
  const RunReport restore = RestoreBackup(m.machine(), run.backup_file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(m.Export(), before);
  // The used records are taken out, the marker stays: a second restore
  // changes nothing, and the file is never left empty.
  EXPECT_EQ(Backup(run.backup_file).Keys("Disable Recent File"), std::vector<std::string>{"Undo"});
  // A change made after the restore, which the second restore must leave alone.
  m.Key(RootKey::CurrentUser, "Control Panel\\Desktop").String("MenuShowDelay", "7");
  const auto changed = m.Export();
  EXPECT_TRUE(RestoreBackup(m.machine(), run.backup_file).ok());
  EXPECT_EQ(m.Export(), changed);
}

TEST_F(OptimizerRun, ABackupThatCannotBeReadOrIsNoneOfOursChangesNothing) {
  // A service is set off, so Export would show a restore that wrongly touched services.
  m.Key(RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Spooler").Dword("Start", 4);
  struct Case {
    const char* name;
    std::string text;
    void (*fault)(test::OptimizerMachine&, const std::string&);
    const char* why;
  };
  const Case cases[] = {
      {"speedLocked.ini", "[Disable Recent File]\r\nF1=\r\n",
       [](test::OptimizerMachine& m, const std::string& p) { m.files().LockFile(p); },
       "could not be read"},
      {"speedDenied.ini", "[Disable Recent File]\r\nF1=\r\n",
       [](test::OptimizerMachine& m, const std::string& p) { m.files().DenyAccess(p); },
       "could not be read"},
      {"speedOther.ini", "[Settings]\r\nLanguage=1\r\n", nullptr, "no optimizer backup"},
      {"speedEmpty.ini", "", nullptr, "no optimizer backup"},
      {"speedBinary.ini", std::string("\x89PNG\0\x01", 6), nullptr, "no optimizer backup"},
  };
  const auto before = m.Export();
  // Each case must fail as one step with its reason, make no step, and change nothing on the
  // machine.
  for (const Case& c : cases) {
    const std::string path = m.WriteBackup(c.name, c.text);
    if (c.fault) c.fault(m, path);
    const RunReport restore = RestoreBackup(m.machine(), path);
    ASSERT_EQ(restore.failed.size(), 1u) << c.name;
    EXPECT_NE(restore.failed[0].text.find(c.why), std::string::npos) << restore.failed[0].text;
    EXPECT_EQ(restore.steps, 0) << c.name;
    EXPECT_EQ(m.Export(), before) << c.name;  // the services too: Spooler stays off
    // A locked or denied file cannot be read back, so its bytes are only checked in the other
    // cases.
    if (c.fault) continue;
    auto bytes = m.files().ReadFile(path);
    ASSERT_TRUE(bytes) << c.name;
    // A backup that is not ours, or is unreadable, is left byte for byte as it was.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.text) << c.name;
  }
}

TEST_F(OptimizerRun, ARowWhoseValueCouldNotBeRecordedLeavesItsValueToTheNextRow) {
  // Rows 3 and 44 set the same value. Its key cannot be read while row 3
  // records it, and can again by row 44.
  m.Key(RootKey::CurrentUser, kPolExplorerCU).String("Mine", "x");
  // From here the policy key cannot be opened for reading, so row 3 cannot record the value before
  // changing it.
  ASSERT_TRUE(m.registry().DenyOpen(RootKey::CurrentUser, kPolExplorerCU));
  // Lifts the denial as soon as a step's progress text names ClearRecentDocsOnExit, so later rows
  // can read the key again.
  struct LiftDenial : core::ProgressSink {
    test::OptimizerMachine& m;
    explicit LiftDenial(test::OptimizerMachine& machine) : m(machine) {}
    void Current(std::string_view text) override {
      if (text.find("ClearRecentDocsOnExit") != std::string_view::npos)
        m.registry().DenyOpen(RootKey::CurrentUser, kPolExplorerCU, false);
    }
  } lift(m);
  const auto before = m.Export();
  const RunReport run = Optimize(m.machine(), Rows({3, 33, 44}), &lift);
  // Only row 3 fails: with no record it must not apply, so nothing of it needs giving back.
  ASSERT_EQ(run.failed.size(), 1u) << OptimizeMessage(run, false);
  EXPECT_NE(run.failed[0].text.find("could not be read"), std::string::npos);
  const auto ini = Backup(run.backup_file);
  EXPECT_FALSE(ini.SectionExists("Disable Recent File"));  // not applied, nothing to give back
  // Row 44 then records the value as absent, the state before the run, and its restore removes it
  // again.
  EXPECT_EQ(ini.ReadString("Automatically clear the document history on logout", "Was1"), "absent");
  const RunReport restore = RestoreBackup(m.machine(), run.backup_file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(m.Export(), before);
}

TEST_F(OptimizerRun, OldFormBackupRestoresAsItsRowsSay) {
  m.Key(RootKey::LocalMachine, kPolSystem).Dword("EnableLUA", 1);
  m.Key(RootKey::LocalMachine, kAvi).Dword("LargeSystemCache", 0).String("Mine", "x");
  // The older form keeps one F1 field per section. A field that is no number, a blank field, and a
  // section in another case each exercise a different path.
  WriteBackup(
      "[Enable User Account]\r\nF1=1\r\n"
      "[Quicken menu display speed]\r\nF1=250\r\n"
      "[Optimize AVI Media Files]\r\nF1=\r\n"
      "[Optimize Hard Disk When Idle]\r\nF1=abc\r\n"
      "[Optimize the Windows Prefetcher Service]\r\nF1=abc\r\n"
      "[Optimize NTFS Volume]\r\nF1=0\r\n"
      "[optimize network speed]\r\nF1=zzz\r\n");
  const RunReport restore = RestoreBackup(m.machine(), kOldForm);

  // EnableLUA comes back as 0 whatever F1 says, since that row's restore writes a fixed value.
  EXPECT_EQ(Read(m, RootKey::LocalMachine, kPolSystem, "EnableLUA"), RawValue::Dword(0));
  EXPECT_EQ(Read(m, RootKey::CurrentUser, "Control Panel\\Desktop", "MenuShowDelay"),
            RawValue::String("250"));
  // A blank F1 for the AVI row removes its key.
  EXPECT_FALSE(m.registry().KeyExists(RootKey::LocalMachine, kAvi));
  EXPECT_EQ(Read(m, RootKey::LocalMachine, kPrefetch, "EnablePrefetcher"), RawValue::Dword(0));
  // The field that is no number fails its row alone and is named; a section
  // spelt in another case is not one of the catalog's.
  ASSERT_EQ(restore.failed.size(), 1u) << RestoreMessage(restore);
  EXPECT_EQ(restore.failed[0].name, "Auto Optimize Disk");
  const std::string message = RestoreMessage(restore);
  EXPECT_EQ(message.find("successfully"), std::string::npos);
  EXPECT_NE(message.find("1 of "), std::string::npos) << message;
  EXPECT_NE(message.find("F1 (\"abc\") is not a number"), std::string::npos) << message;
  // The failed row created no key of its own.
  EXPECT_FALSE(m.registry().KeyExists(
      RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\OptimalLayout"));

  // Used fields are removed; fixed-value sections stay and are restored again.
  const auto ini = Backup(kOldForm);
  EXPECT_FALSE(ini.ValueExists("Quicken menu display speed", "F1"));
  EXPECT_TRUE(ini.ValueExists("Enable User Account", "F1"));
  EXPECT_TRUE(ini.ValueExists("Optimize Hard Disk When Idle", "F1"));
  // Both values are changed again; only the fixed-value row acts on the second restore, since the
  // MenuShowDelay field was used up.
  m.Key(RootKey::LocalMachine, kPolSystem).Dword("EnableLUA", 1);
  m.Key(RootKey::CurrentUser, "Control Panel\\Desktop").String("MenuShowDelay", "9");
  RestoreBackup(m.machine(), kOldForm);
  EXPECT_EQ(Read(m, RootKey::LocalMachine, kPolSystem, "EnableLUA"), RawValue::Dword(0));
  EXPECT_EQ(Read(m, RootKey::CurrentUser, "Control Panel\\Desktop", "MenuShowDelay"),
            RawValue::String("9"));
}

TEST_F(OptimizerRun, TheMendedUndoKeepsWhatTheOldFormWouldLose) {
  // Undoing "Enable User Account (UAC)" on a machine where it was on keeps it
  // on; a COM key that existed keeps its values; an administrator's
  // NoDriveTypeAutoRun comes back.
  constexpr char kPolExplorer[] =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
  m.Key(RootKey::LocalMachine, kPolSystem).Dword("EnableLUA", 1);
  m.Key(RootKey::LocalMachine, kAvi).String("Mine", "x");
  m.Key(RootKey::LocalMachine, kPolExplorer).Dword("NoDriveTypeAutoRun", 0x91);
  const auto before = m.Export();
  // Rows 25, 34 and 39: UAC, the AVI key and the autorun policy.
  const RunReport run = Optimize(m.machine(), Rows({25, 34, 39}));
  ASSERT_TRUE(run.ok());
  const auto ini = Backup(run.backup_file);
  // DWORD 1 recorded before the change, so the restore puts the 1 back.
  EXPECT_EQ(ini.ReadString("Enable User Account", "Was1"), "4:01000000");
  EXPECT_EQ(ini.ReadString("Optimize AVI Media Files", "Was1"), "absent");
  // The administrator's 0x91 is kept in the older decimal field as 145.
  EXPECT_EQ(ini.ReadString("Disable autorun of USB drives", "F1"), "145");
  EXPECT_TRUE(RestoreBackup(m.machine(), run.backup_file).ok());
  EXPECT_EQ(m.Export(), before);
}

TEST_F(OptimizerRun, UnreadableRecordFailsItsValueAndIsReported) {
  const RunReport run = Optimize(m.machine(), Rows({2, 33}));
  ASSERT_TRUE(run.ok());
  auto ini = Backup(run.backup_file);
  // "4:0" has an odd hex digit count, so ParseValueRecord refuses it.
  ini.WriteString("Quicken menu display speed", "Was1", "4:0");
  ASSERT_TRUE(platform::SaveIniFile(m.files(), run.backup_file, ini).ok());
  // Only the MenuShowDelay value fails; the rest of the restore goes on.
  const RunReport restore = RestoreBackup(m.machine(), run.backup_file);
  ASSERT_EQ(restore.failed.size(), 1u);
  EXPECT_NE(restore.failed[0].name.find("MenuShowDelay"), std::string::npos);
  // The other row came back.
  EXPECT_EQ(Read(m, RootKey::LocalMachine, "System\\CurrentControlSet\\Control\\CrashControl",
                 "AutoReboot"),
            std::nullopt);
  // Its record stays for another try.
  EXPECT_TRUE(Backup(run.backup_file).ValueExists("Quicken menu display speed", "Was1"));
}

TEST_F(OptimizerRun, AFailedStepIsToldAndItsRunNotCalledASuccess) {
  m.Key(RootKey::CurrentUser, "Control Panel\\Desktop").String("MenuShowDelay", "100");
  // The value cannot be written, so row 2 fails while row 33 succeeds.
  m.registry().LockValue(RootKey::CurrentUser, "Control Panel\\Desktop", "MenuShowDelay");
  const RunReport run = Optimize(m.machine(), Rows({2, 33}));
  ASSERT_EQ(run.failed.size(), 1u);
  const std::string message = OptimizeMessage(run, true);
  EXPECT_EQ(message.find("runs successfully"), std::string::npos) << message;
  EXPECT_NE(message.find("1 of 2 steps failed"), std::string::npos) << message;
  EXPECT_NE(message.find("Optimize Menu Display: HKEY_CURRENT_USER\\Control Panel\\Desktop\\"
                         "MenuShowDelay: "),
            std::string::npos)
      << message;
  // Row 33 alone succeeds, and the true flag gives the short success line.
  EXPECT_EQ(OptimizeMessage(Optimize(m.machine(), Rows({33})), true),
            "System Optimizer runs successfully!");
  // With false and an empty report, the long text with the Reset hint is given, its lines split by
  // carriage returns.
  EXPECT_EQ(OptimizeMessage(RunReport{}, false),
            "System optimization runs successfully. If you would like to\rrecover back to the "
            "previous system setup, please click the\rReset button to proceed.");
  EXPECT_EQ(RestoreMessage(RunReport{}),
            "Your system has successfully come back to the previous state!");
}

TEST_F(OptimizerRun, CommandsRunTheSystemFoldersToolsToTheirEnd) {
  auto& processes = m.sim().processes();
  // Scripted by part of the command line: the net stop command never ends, and the shmedia
  // registration exits with 5.
  processes.ScriptHang("net.exe\" stop");
  processes.ScriptExitCode("shmedia.dll", 5);
  // Rows 29, 41 and 42 start four tools from the system folder. Each is waited for, and they run
  // in order.
  const RunReport run = Optimize(m.machine(), Rows({29, 41, 42}));
  const char* expected[] = {
      "\"C:\\Windows\\system32\\net.exe\" stop uxsms",
      "\"C:\\Windows\\system32\\net.exe\" start uxsms",
      "\"C:\\Windows\\system32\\regsvr32.exe\" /s /u \"shimgvw.dll\"",
      "\"C:\\Windows\\system32\\regsvr32.exe\" /s /u \"shmedia.dll\"",
  };
  ASSERT_EQ(processes.calls().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(processes.calls()[i].command_line, expected[i]);
    EXPECT_TRUE(processes.calls()[i].wait) << expected[i];
  }
  // The hung command is ended; it and the one that exits with an error fail.
  EXPECT_EQ(processes.terminated(), std::vector<std::string>{expected[0]});
  ASSERT_EQ(run.failed.size(), 2u) << OptimizeMessage(run, false);
  EXPECT_EQ(run.failed[0].name,
            "Enable DWM Special Effect in non-DWM supporting computer: net stop uxsms");
  EXPECT_NE(run.failed[0].text.find("time limit"), std::string::npos) << run.failed[0].text;
  EXPECT_EQ(run.failed[1].name, "Do not allow Import Video to run: regsvr32 /s /u \"shmedia.dll\"");
  EXPECT_EQ(run.failed[1].text, "Error: exit code 5");
}

TEST_F(OptimizerRun, ABackupThatCannotBeWrittenKeepsTheRowFromApplying) {
  // The backup cannot be written, so the row is not applied and no backup file is named.
  m.files().SetDiskFull('C');
  const auto before = m.Export();
  const RunReport run = Optimize(m.machine(), Rows({33}));
  EXPECT_EQ(run.backup_file, "");
  ASSERT_EQ(run.failed.size(), 1u);
  EXPECT_NE(run.failed[0].text.find("could not be written (the disk is full)"), std::string::npos)
      << run.failed[0].text;
  EXPECT_EQ(m.Export(), before);
}

TEST_F(OptimizerRun, TwoRunsInOneSecondKeepTwoBackups) {
  // Both runs fall in the same second. The second backup gets a _2 suffix instead of overwriting
  // the first.
  m.sim().clock().SetNow({2009, 3, 12, 17, 45, 2});
  const auto initial = m.Export();
  const RunReport first = Optimize(m.machine(), Rows({33}));
  m.Key(RootKey::LocalMachine, "System\\CurrentControlSet\\Control\\CrashControl")
      .Dword("AutoReboot", 0);
  const auto middle = m.Export();
  const RunReport second = Optimize(m.machine(), Rows({33}));
  EXPECT_EQ(first.backup_file,
            std::string(test::kBackupFolder) + "\\speedRestore20090312_174502.ini");
  EXPECT_EQ(second.backup_file,
            std::string(test::kBackupFolder) + "\\speedRestore20090312_174502_2.ini");
  // Restoring the newer backup first and then the older one walks the machine back through both
  // runs.
  EXPECT_TRUE(RestoreBackup(m.machine(), second.backup_file).ok());
  EXPECT_EQ(m.Export(), middle);
  EXPECT_TRUE(RestoreBackup(m.machine(), first.backup_file).ok());
  EXPECT_EQ(m.Export(), initial);
}

TEST_F(OptimizerRun, ModelRunWithoutTweaksLeavesNoFileWhenNoServiceIsThere) {
  // The generation 6 default model with no tweak rows. The test machine has none of the listed
  // services, so nothing changes and no backup is left.
  const RunReport run = Optimize(m.machine(), ModelChoice(kWindowsDefault, 6));
  EXPECT_TRUE(run.ok());
  EXPECT_EQ(run.backup_file, "");
  EXPECT_TRUE(ListBackups(m.machine()).empty());
}

}  // namespace
}  // namespace corvane::optimizer
