// The service page's runs: what a model switches, what the backup records,
// and what a restore gives back, on a simulated PC.
#include <gtest/gtest.h>

#include "optimizer/optimize_backup.h"
#include "optimizer/optimize_models.h"
#include "optimizer/optimizer_run.h"
#include "optimizer_test_machine.h"
#include "platform/ini_files.h"

namespace corvane::optimizer {
namespace {

using platform::ServiceState;

// Each test gets a fresh OptimizerMachine, which holds no service, so only what Install adds is
// there for a run or a restore to find.
class ServiceRun : public ::testing::Test {
 protected:
  // Writes the start type as the Start DWORD under the service's key and sets the simulated
  // running flag on its own, so a test can give a service any pair of start type and state.
  void Install(const std::string& name, uint32_t start, bool running) {
    m.Key(core::RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\" + name)
        .Dword("Start", start);
    m.sim().services().SetRunning(name, running);
  }
  // Reads back through machine().services, the same queries the optimizer makes, rather than the
  // simulator; start begins at 99, a value none of the expected pairs hold, so an unread start
  // type cannot match by accident.
  std::pair<uint32_t, ServiceState> State(const std::string& name) {
    uint32_t start = 99;
    ServiceState state{};
    m.machine().services.QueryStartType(name, start);
    m.machine().services.QueryState(name, state);
    return {start, state};
  }
  test::OptimizerMachine m;
};

TEST_F(ServiceRun, RunRecordsEachServiceAndRestorePutsItBack) {
  Install("Eventlog", 2, true);
  Install("Spooler", 2, true);
  Install("lltdsvc", 4, false);
  Install("TermService", 3, false);
  // Eventlog becomes the one failing step: its start type still changes, as the first check below
  // shows, but it keeps running, and that stop is the only entry in run.failed.
  m.sim().services().RefuseStop("Eventlog");
  // Taken before Optimize, so the final comparison covers the model's registry tweaks as well as
  // the services' Start values.
  const auto registry_before = m.Export();

  // Internet Café on Windows 7: Eventlog and Spooler off, TermService on.
  const RunReport run = Optimize(m.machine(), ModelChoice(kInternetCafeModel, 6));
  EXPECT_EQ(State("Eventlog"), std::make_pair(4u, ServiceState::Running));  // cannot be stopped
  EXPECT_EQ(State("Spooler"), std::make_pair(4u, ServiceState::Stopped));
  EXPECT_EQ(State("TermService"), std::make_pair(2u, ServiceState::Running));
  ASSERT_EQ(run.failed.size(), 1u);
  EXPECT_EQ(run.failed[0].name, "Eventlog: stop");
  EXPECT_NE(OptimizeMessage(run, true).find("Eventlog: stop"), std::string::npos);

  // Each service record holds the start type and state found before the run, e.g. Spooler
  // installed with 2 and running gives "2,running"; lltdsvc is recorded though the run left it as
  // it was.
  const auto ini = platform::LoadIniFile(m.files(), run.backup_file);
  EXPECT_EQ(ini.ReadString(kServiceSection, "Spooler"), "2,running");
  EXPECT_EQ(ini.ReadString(kServiceSection, "lltdsvc"), "4,stopped");
  EXPECT_FALSE(ini.ValueExists(kServiceSection, "UxSms"));  // not installed

  // TermService, started by the model, goes back to 3 and stopped, and Eventlog's start type goes
  // back to 2.
  const RunReport restore = RestoreBackup(m.machine(), run.backup_file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(State("Eventlog"), std::make_pair(2u, ServiceState::Running));
  EXPECT_EQ(State("Spooler"), std::make_pair(2u, ServiceState::Running));
  EXPECT_EQ(State("lltdsvc"), std::make_pair(4u, ServiceState::Stopped));
  EXPECT_EQ(State("TermService"), std::make_pair(3u, ServiceState::Stopped));
  // The tweaks the model applied came back too.
  EXPECT_EQ(m.Export(), registry_before);
}

// The backup has a tweak section but no service section, and the restore then switches every
// installed service on: both services, installed as 4 and stopped, come back as 2 and running.
TEST_F(ServiceRun, BackupWithoutServiceRecordsSwitchesAllServicesOn) {
  m.sim().system().config().version = {5, 1, 2600};
  Install("RemoteRegistry", 4, false);
  Install("Messenger", 4, false);
  // Kept as a string so the file can be compared byte for byte after the restore.
  const std::string text = "[Disable Recent File]\nF1=\n";
  const std::string file = m.WriteBackup("speedRestore20090312_174502.ini", text);
  const RunReport restore = RestoreBackup(m.machine(), file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(State("RemoteRegistry"), std::make_pair(2u, ServiceState::Running));
  EXPECT_EQ(State("Messenger"), std::make_pair(2u, ServiceState::Running));
  // A fixed-value section is not used up, so the file is not written again.
  const auto bytes = m.files().ReadFile(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
}

// A one-tweak run records no service; Spooler, installed only after the run, must stay as it is,
// unlike in the test above, where a file without any service section switches services on.
TEST_F(ServiceRun, ABackupOfARunThatFoundNoServiceLeavesTheServicesAlone) {
  OptimizeChoice choice;
  choice.tweaks[32] = true;  // row 33
  const RunReport run = Optimize(m.machine(), choice);
  // Without a backup file the restore below would check nothing.
  ASSERT_NE(run.backup_file, "");
  Install("Spooler", 4, false);
  const RunReport restore = RestoreBackup(m.machine(), run.backup_file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(State("Spooler"), std::make_pair(4u, ServiceState::Stopped));
}

// The Spooler key has no Start value, so its state cannot be recorded; the run must then change
// neither the registry nor its running state.
TEST_F(ServiceRun, AServiceWhoseStateCannotBeRecordedIsNotSwitched) {
  // Installed, running, and without a start type that can be read.
  m.Key(core::RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Spooler");
  m.sim().services().SetRunning("Spooler");
  const auto before = m.Export();
  OptimizeChoice choice;  // every service off
  const RunReport run = Optimize(m.machine(), choice);
  EXPECT_EQ(m.Export(), before);
  ServiceState state{};
  m.machine().services.QueryState("Spooler", state);
  EXPECT_EQ(state, ServiceState::Running);
  // The message is printed on a mismatch so that every failed step shows; the start-type change
  // fails first and the stop second.
  ASSERT_EQ(run.failed.size(), 2u) << OptimizeMessage(run, false);
  EXPECT_EQ(run.failed[0].name, "Spooler: start type 4");
  EXPECT_EQ(run.failed[1].name, "Spooler: stop");
  EXPECT_NE(run.failed[1].text.find("could not be read"), std::string::npos) << run.failed[1].text;
}

// Spooler's record is restored, while Netlogon's record and SCardSvr's "x" are refused; each
// refused record is one failure named by its service, in file order, and Netlogon keeps 4 and
// stopped.
TEST_F(ServiceRun, ARecordNamingAnotherServiceIsRefused) {
  Install("Spooler", 4, false);
  Install("Netlogon", 4, false);
  const std::string file = m.WriteBackup(
      "speed.ini", "[Service States]\r\nSpooler=2,running\r\nNetlogon=2,running\r\nSCardSvr=x\r\n");
  const RunReport restore = RestoreBackup(m.machine(), file);
  EXPECT_EQ(State("Spooler"), std::make_pair(2u, ServiceState::Running));
  EXPECT_EQ(State("Netlogon"), std::make_pair(4u, ServiceState::Stopped));
  ASSERT_EQ(restore.failed.size(), 2u);
  EXPECT_EQ(restore.failed[0].name, "Netlogon");
  EXPECT_EQ(restore.failed[1].name, "SCardSvr");
}

// Both services are switched to 2 and running whatever their start type (4 and 3), and the restore
// gives each its own recorded pair back.
TEST_F(ServiceRun, WindowsDefaultModelSwitchesEveryServiceOnAndIsUndoable) {
  Install("Spooler", 4, false);
  Install("W32Time", 3, false);
  const RunReport run = Optimize(m.machine(), ModelChoice(kWindowsDefault, 6));
  EXPECT_TRUE(run.ok()) << OptimizeMessage(run, true);
  EXPECT_EQ(State("Spooler"), std::make_pair(2u, ServiceState::Running));
  EXPECT_EQ(State("W32Time"), std::make_pair(2u, ServiceState::Running));
  ASSERT_NE(run.backup_file, "");
  EXPECT_TRUE(RestoreBackup(m.machine(), run.backup_file).ok());
  EXPECT_EQ(State("Spooler"), std::make_pair(4u, ServiceState::Stopped));
  EXPECT_EQ(State("W32Time"), std::make_pair(3u, ServiceState::Stopped));
}

}  // namespace
}  // namespace corvane::optimizer
