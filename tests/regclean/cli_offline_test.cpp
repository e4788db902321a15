#include <gtest/gtest.h>

#include <sstream>

#include "headless/cli_args.h"
#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "regclean/test_machine.h"

namespace corvane::headless {
namespace {

using core::RootKey;

// A machine that must not be changed, as a hive-backed folder or a Wine prefix is.
class CliOffline : public ::testing::Test {
 protected:
  void SetUp() override {
    tm.Key(RootKey::LocalMachine,
           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\gone.exe")
        .String("", "C:\\Gone\\gone.exe");
  }
  int Run(const std::vector<std::string>& args, bool with_wine_opener = true) {
    std::ostringstream out, err;
    CliIo io{out, err, false};
    auto folder = [&](const std::optional<std::string>& dir,
                      std::string&) -> std::unique_ptr<MachineHandle> {
      opened = dir.value_or("(live)");
      return ReadOnlyHandle();
    };
    auto wine = [&](const std::string& prefix, std::string&) -> std::unique_ptr<MachineHandle> {
      opened = "wine:" + prefix;
      return ReadOnlyHandle();
    };
    const int code = with_wine_opener ? RunCli(args, folder, io, wine) : RunCli(args, folder, io);
    this->out = out.str();
    this->err = err.str();
    return code;
  }

  // A machine read from a hive file, which a save would not keep.
  std::unique_ptr<MachineHandle> ReadOnlyHandle() {
    auto handle = std::make_unique<test::SimHandle>(tm.machine());
    handle->saves = &saves;
    handle->save = [] { return platform::Status::Error(platform::kErrorAccessDenied); };
    handle->read_only_reason = "HKEY_USERS\\S-1 is read from a hive file";
    handle->notes = {"a wineserver is running"};
    return handle;
  }

  regclean::test::TestMachine tm;
  int saves = 0;
  std::string opened, out, err;
};

TEST_F(CliOffline, RepairOnAReadOnlyMachineIsRefusedBeforeAnythingChanges) {
  const auto before = tm.Snapshot();
  EXPECT_EQ(Run({"--machine", "M", "repair", "--sections", "2"}), 2);
  EXPECT_NE(err.find("repair refused: HKEY_USERS\\S-1 is read from a hive file"), std::string::npos)
      << err;
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(tm.Snapshot(), before);
  EXPECT_FALSE(tm.files().DirectoryExists("C:\\Program Files\\Corvane\\RepairBackup"));

  // A scan reads and reports as usual, after the machine's notes.
  EXPECT_EQ(Run({"--wine-prefix", "/p", "scan", "--sections", "2"}), 0) << err;
  EXPECT_EQ(opened, "wine:/p");
  EXPECT_NE(err.find("note: a wineserver is running"), std::string::npos) << err;
  EXPECT_NE(out.find("gone.exe"), std::string::npos) << out;
}

TEST_F(CliOffline, WinePrefixOptionIsCheckedAndNeedsAReader) {
  EXPECT_EQ(Run({"--wine-prefix=/p", "--machine", "M", "scan"}), 2);
  EXPECT_NE(err.find("give one"), std::string::npos) << err;
  EXPECT_EQ(Run({"--wine-prefix"}), 2);
  EXPECT_NE(err.find("--wine-prefix needs a folder"), std::string::npos) << err;
  EXPECT_EQ(Run({"--wine-prefix", "/p", "scan"}, false), 2);
  EXPECT_NE(err.find("cannot read Wine prefixes"), std::string::npos) << err;
  CliArgs args;
  std::string error;
  ASSERT_TRUE(ParseCliArgs({"--wine-prefix=/home/me/.wine", "health"}, args, error)) << error;
  EXPECT_EQ(args.wine_prefix, "/home/me/.wine");
  EXPECT_FALSE(args.machine_dir);
}

}  // namespace
}  // namespace corvane::headless
