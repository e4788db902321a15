// The command line's own machine folder parts, as corvane-cli runs them: the
// scheduled scans' commands, the folder hold and the save of the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/offline_machines.h"
#include "cli/schedule_cli.h"
#include "headless/cli_runner.h"
#include "platform/sim/folder_lock.h"
#include "platform/sim/scratch_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;

class CliMachineFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(CORVANE_SOURCE_DIR) / "tests/fixtures/machines/broken_app_paths", dir_,
             fs::copy_options::recursive);
  }
  std::pair<int, std::string> Schedule(std::vector<std::string> args) {
    args.insert(args.begin(), {"--machine", dir_.string(), "schedule"});
    std::ostringstream out, err;
    const int code = RunScheduleCli(args, out, err, LockMachineFolder);
    return {code, out.str() + err.str()};
  }
  std::pair<int, std::string> Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--machine", dir_.string()});
    std::ostringstream out, err;
    headless::CliIo io{out, err, false};
    auto opener = [](const std::optional<std::string>& dir, std::string& error) {
      return OpenMachineFolder(*dir, error);
    };
    const int code = headless::RunCli(args, opener, io, OpenWinePrefix, LockMachineFolder);
    return {code, out.str() + err.str()};
  }

  platform::sim::ScratchDir scratch_{"corvane-cli-folder"};
  fs::path dir_ = scratch_.path() / "machine";
};

// Adding or removing a scheduled scan writes the folder's scheduler.ini: a
// run that does so waits for no one but is refused while another holds the
// folder; listing reads only and writes nothing.
TEST_F(CliMachineFolder, ScheduleChangesHoldTheFolder) {
  {
    std::string error;
    auto held = platform::sim::FolderLock::Take(dir_, error);
    ASSERT_TRUE(held) << error;
    const auto [code, out] = Schedule({"add", "daily", "--time", "07:00"});
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("schedule add refused: the machine folder is in use by another run"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(dir_ / "scheduler.ini"));
    EXPECT_EQ(Schedule({"list"}).first, 0);
    EXPECT_FALSE(fs::exists(dir_ / "scheduler.ini"));
  }
  const auto [code, out] = Schedule({"add", "daily", "--time", "07:00"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_TRUE(fs::exists(dir_ / "scheduler.ini"));
}

// The host's own cause of a failed save, not an error number.
TEST_F(CliMachineFolder, AFailedSaveSaysWhy) {
  fs::create_directory(dir_ / "registry.reg.tmp");  // no file can be written there
  const auto [code, out] = Cli({"repair", "--sections", "2"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("the machine's registry could not be saved: cannot write registry.reg: "),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Windows error"), std::string::npos) << out;
}

#ifndef _WIN32
// A read-only folder is not held, and says why; the scan runs there. (The
// administrator writes every folder, so this needs another user.)
TEST_F(CliMachineFolder, AReadOnlyFolderIsScannedWithoutAHold) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes a read-only folder all the same";
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  std::string error;
  auto hold = platform::sim::HoldMachineFolder(dir_, error);
  EXPECT_NE(hold, nullptr);
  EXPECT_EQ(error.rfind("the machine folder cannot be written (", 0), 0u) << error;
  const auto [code, out] = Cli({"scan", "--sections", "2"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("nothing of this run will be saved"), std::string::npos) << out;
  EXPECT_EQ(Cli({"repair", "--sections", "2"}).first, 2);
  EXPECT_FALSE(fs::exists(dir_ / platform::sim::kFolderLockFileName));
  chmod(dir_.c_str(), 0755);
}
#endif

}  // namespace
}  // namespace corvane::cli
