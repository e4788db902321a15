// corvane-cli backups and restore-points on a machine folder: each command is
// a new run, so what one writes must be there for the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/machine_folder_fixture.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;
using core::RootKey;

// Each Run is a new command-line run against the machine folder and returns its exit code and
// output. Load reads the machine folder back so a test can inspect or change it.
class CliBackups : public test::MachineFolderTest {
 protected:
  CliBackups() : MachineFolderTest("cli-backups") {}
};

TEST_F(CliBackups, CreateRestoreAndRemoveAFullBackup) {
  // With no backups, the JSON list is an empty array.
  EXPECT_EQ(Run({"backups", "list", "--json"}),
            std::make_pair(0, std::string("{\"backups\":[]}\n")));
  auto [code, out] = Run({"backups", "create"});
  ASSERT_EQ(code, 0) << out;
  // The created file's name is cut from the output, from "Backup_" through the four characters of
  // ".reg".
  const auto start = out.find("Backup_");
  const std::string name = out.substr(start, out.find(".reg") + 4 - start);

  std::tie(code, out) = Run({"backups", "list", "--json"});
  EXPECT_NE(out.find("\"type\":\"Full Backup\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"restored\":null"), std::string::npos);

  {  // The registry changes after the backup.
    auto m = Load();
    m->Key(RootKey::CurrentUser, "Software\\Vendor").String("a", "b");
    m->machine().registry.DeleteKeyTree(RootKey::LocalMachine, "SOFTWARE\\Microsoft");
    std::string error;
    // Changes must be saved to the folder, because the next Run loads the machine afresh.
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
  // Without --yes the restore is refused with exit code 2 and the registry stays as changed.
  EXPECT_EQ(Run({"backups", "restore", name}).first, 2);  // no --yes
  EXPECT_FALSE(Load()->machine().registry.KeyExists(RootKey::LocalMachine, "SOFTWARE\\Microsoft"));
  std::tie(code, out) = Run({"backups", "restore", name, "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out, "The registry was restored successfully!\n");
  EXPECT_TRUE(Load()->machine().registry.KeyExists(RootKey::LocalMachine, "SOFTWARE\\Microsoft"));
  std::tie(code, out) = Run({"backups", "list"});
  // The restore log written by the previous run is read by this one.
  EXPECT_NE(out.find("already restored"), std::string::npos) << out;

  // An unknown backup name is refused with code 2 before anything is removed.
  EXPECT_EQ(Run({"backups", "remove", "nonsense.reg", "--yes"}).first, 2);
  EXPECT_EQ(Run({"backups", "remove", name, "--yes"}).first, 0);
  EXPECT_EQ(Run({"backups", "list"}),
            std::make_pair(0, std::string("There are no registry backups.\n")));
}

TEST_F(CliBackups, RestorePointsOfTheSimulatedMachine) {
  // A fixed clock makes the created point's time predictable in the JSON below.
  SetMachineClock("2024-03-15 10:00:00");
  EXPECT_EQ(Run({"restore-points", "list"}),
            std::make_pair(0, std::string("There are no restore points.\n")));
  EXPECT_EQ(Run({"restore-points", "create", "Before the tweak"}).first, 0);
  auto [code, out] = Run({"restore-points", "list", "--json"});
  // The first point gets sequence number "1", quoted as a string, and its creation time appears
  // both readable and in WMI form.
  EXPECT_EQ(out,
            "{\"restore_points\":[{\"description\":\"Before the tweak\",\"created\":\"2024-03-15 "
            "10:00:00\",\"creation_time\":\"20240315100000.000000+000\",\"sequence_number\":\"1\"}"
            "]}\n");
  EXPECT_EQ(Run({"restore-points", "restore", "1"}).first, 2);  // no --yes
  // A sequence number with trailing characters is rejected as not a number.
  std::tie(code, out) = Run({"restore-points", "restore", "1x", "--yes"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("is not a number"), std::string::npos);
  EXPECT_EQ(Run({"restore-points", "restore", "1", "--yes"}).first, 0);
  EXPECT_EQ(Run({"restore-points", "remove", "1", "--yes"}).first, 0);
  EXPECT_EQ(Run({"restore-points", "list"}).second, "There are no restore points.\n");
}

TEST_F(CliBackups, AMachineWithoutSystemRestoreSaysSo) {
  // The file uses the form SimRestorePoints saves, and Available=0 makes every restore-point
  // command fail with code 2 and one message.
  std::ofstream(dir_ / "restore_points.ini") << "[SystemRestore]\r\nAvailable=0\r\n";
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"restore-points", "list"}, {"restore-points", "create", "x"}}) {
    const auto [code, out] = Run(args);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "corvane-cli: System Restore is not available on this system.\n");
  }
}

TEST_F(CliBackups, BadSubcommandsAreRefused) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"backups"},
                                                                {"backups", "frob"},
                                                                {"backups", "restore"},
                                                                {"restore-points", "create"},
                                                                {"restore-points", "list", "x"}}) {
    // Missing, unknown and extra arguments all exit with code 2; the message shows the offending
    // case.
    EXPECT_EQ(Run(args).first, 2) << args.back();
  }
}

}  // namespace
}  // namespace corvane::headless
