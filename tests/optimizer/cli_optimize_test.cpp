// corvane-cli optimize on a simulated PC: the plan changes nothing, apply
// needs --yes and leaves a backup, restore gives the machine back.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "optimizer_test_machine.h"

namespace corvane::optimizer {
namespace {

class CliOptimize : public ::testing::Test {
 protected:
  // The Spooler service starts automatically (Start 2) and is running, so a model that disables it
  // shows and reverses a change. The fixed clock names the backup speedRestore20090312_174502.ini.
  CliOptimize() {
    m.Key(core::RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Spooler")
        .Dword("Start", 2);
    m.sim().services().SetRunning("Spooler");
    m.sim().clock().SetNow({2009, 3, 12, 17, 45, 2});
  }
  int Run(std::vector<std::string> args) {
    // Clearing both streams on every Run means out and err hold only the latest command's output.
    out.str("");
    err.str("");
    headless::CliIo io{out, err, false};
    auto opener = [this](const std::optional<std::string>&,
                         std::string&) -> std::unique_ptr<headless::MachineHandle> {
      auto handle = std::make_unique<headless::test::SimHandle>(m.sim().machine());
      // The handle's registry save then fails as on a full disk, which drives the test of a
      // restore whose save fails.
      if (save_fails) handle->save = headless::test::FullDisk;
      return handle;
    };
    return headless::RunCli(args, opener, io);
  }
  test::OptimizerMachine m;
  std::ostringstream out, err;
  bool save_fails = false;  // the machine's registry cannot be saved
};

TEST_F(CliOptimize, PlanShowsTheModelsChangesWithoutMakingThem) {
  // A snapshot of the whole machine, compared afterwards to prove the plan writes nothing.
  const auto before = m.Export();
  ASSERT_EQ(Run({"optimize", "plan", "--model", "internet-cafe"}), 0) << err.str();
  EXPECT_NE(out.str().find("service | Spooler | Enable printer support | automatic, running -> "
                           "disabled, stopped\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("tweak | Best Vision Effect | HKEY_CURRENT_USER\\Control "
                           "Panel\\Desktop\\WindowMetrics\\MinAniMate | (absent) -> \"0\"\n"),
            std::string::npos)
      << out.str();
  ASSERT_EQ(Run({"optimize", "plan", "--model", "office", "--json"}), 0);
  // rfind at position 0 returning 0 checks that the JSON starts with this prefix.
  EXPECT_EQ(out.str().rfind("{\"model\":\"office\",\"changes\":[{\"kind\":\"service\"", 0), 0u)
      << out.str();
  EXPECT_EQ(m.Export(), before);
  // No tool was launched, so no service was stopped either.
  EXPECT_TRUE(m.sim().processes().calls().empty());
}

TEST_F(CliOptimize, ApplyNeedsYesThenRestoreGivesTheMachineBack) {
  const auto before = m.Export();
  // Without --yes, apply ends with code 2 before touching anything.
  EXPECT_EQ(Run({"optimize", "apply", "--model", "home"}), 2);
  EXPECT_NE(err.str().find("add --yes"), std::string::npos);
  EXPECT_EQ(m.Export(), before);

  ASSERT_EQ(Run({"optimize", "apply", "--model", "home", "--yes"}), 0) << err.str();
  EXPECT_NE(out.str().find("System Optimizer runs successfully!"), std::string::npos);
  EXPECT_NE(m.Export(), before);

  ASSERT_EQ(Run({"optimize", "backups", "--json"}), 0);
  EXPECT_EQ(out.str(),
            "{\"backups\":[{\"name\":\"speedRestore20090312_174502.ini\",\"path\":\"C:\\\\Program "
            "Files\\\\Corvane\\\\RepairBackup\\\\speedRestore20090312_174502.ini\"}]}\n");
  // A path that is not one of the listed backups ends with code 2.
  EXPECT_EQ(Run({"optimize", "restore", "C:\\Windows\\win.ini", "--yes"}), 2);
  ASSERT_EQ(Run({"optimize", "restore", "speedRestore20090312_174502.ini", "--yes"}), 0)
      << err.str();
  EXPECT_NE(out.str().find("Your system has successfully come back to the previous state!"),
            std::string::npos);
  EXPECT_EQ(m.Export(), before);
  // Export covers registry values; the service's running state is checked separately here.
  platform::ServiceState state{};
  m.machine().services.QueryState("Spooler", state);
  EXPECT_EQ(state, platform::ServiceState::Running);

  // After delete, the listing reports no backup at all.
  ASSERT_EQ(Run({"optimize", "delete", "speedRestore20090312_174502.ini", "--yes"}), 0);
  ASSERT_EQ(Run({"optimize", "backups"}), 0);
  EXPECT_EQ(out.str(), "There is no optimizer backup.\n");
}

// The backup's records go only once the registry is saved: a failed save
// keeps them all, says so and ends non-zero, so the restore can be made again.
TEST_F(CliOptimize, AFailedSaveKeepsTheBackupsRecords) {
  const auto before = m.Export();
  ASSERT_EQ(Run({"optimize", "apply", "--model", "home", "--yes"}), 0) << err.str();
  const std::string backup =
      "C:\\Program Files\\Corvane\\RepairBackup\\speedRestore20090312_174502.ini";
  // The backup's bytes before the failed restore, compared afterwards to show the records stayed.
  const auto records = m.files().ReadFile(backup);
  ASSERT_TRUE(records);

  save_fails = true;
  // The failed save gives code 2, an error naming the disk, and no success line on the output.
  EXPECT_EQ(Run({"optimize", "restore", "speedRestore20090312_174502.ini", "--yes"}), 2);
  EXPECT_NE(err.str().find("the registry could not be saved (the disk is full); the backup keeps "
                           "its records"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str().find("successfully"), std::string::npos) << out.str();
  EXPECT_EQ(m.files().ReadFile(backup), records);

  save_fails = false;
  // With saving working again, the same backup restores the machine fully and drops the records it
  // used, so the file changes.
  ASSERT_EQ(Run({"optimize", "restore", "speedRestore20090312_174502.ini", "--yes"}), 0)
      << err.str();
  EXPECT_NE(out.str().find("successfully come back"), std::string::npos);
  EXPECT_EQ(m.Export(), before);
  EXPECT_NE(m.files().ReadFile(backup), records);  // the used records went
}

TEST_F(CliOptimize, BadModelsAndArgumentsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"optimize", "plan"}, "optimize plan needs --model NAME"},
      {{"optimize", "apply", "--model", "turbo", "--yes"}, "\"turbo\" is no optimisation model"},
      {{"optimize", "restore"}, "optimize restore needs the backup's file name"},
      {{"optimize", "tune"}, "unknown optimize command \"tune\""},
      {{"scan", "--model", "office"}, "--model only applies to optimize"},
  };
  // Each bad command line ends with code 2 and writes its own error text to err.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.error;
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace corvane::optimizer
