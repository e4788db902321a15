// corvane-cli startup and uninstall on a machine folder: each command is a
// new run, so what one changes must be there for the next.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;
using core::RootKey;

// Run key under which SetUp plants the startup entry for the current user.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Each Run call is a new process on the same machine folder, so SetUp saves the planted registry
// to disk before any command runs.
class CliManagers : public test::MachineFolderTest {
 protected:
  CliManagers() : MachineFolderTest("cli-managers") {}
  void SetUp() override {
    MachineFolderTest::SetUp();
    auto m = Load();
    // Planted as an expand string, so the restore step later can check that the same type comes
    // back.
    m->Key(RootKey::CurrentUser, kRun).ExpandString("Tool", "%ProgramFiles%\\Tool\\tool.exe");
    m->Key(RootKey::LocalMachine, std::string(kUninstall) + "\\Zed")
        .String("DisplayName", "Zed")
        .String("UninstallString", "C:\\Zed\\unins.exe /S")
        .String("InstallDate", "20080305");
    m->Key(RootKey::LocalMachine, std::string(kUninstall) + "\\Abc")
        .String("DisplayName", "Abc")
        .String("UninstallString", "MsiExec.exe /X{A}")
        .String("InstallDate", "20100101");
    std::string error;
    // A failed save stops the test here, before any command runs against a registry that is not on
    // disk.
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
};

TEST_F(CliManagers, StartupEntryDisabledAndEnabledAgain) {
  auto [code, out] = Run({"startup", "list"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out,
            "1 | Enable | Registration | Tool | %ProgramFiles%\\Tool\\tool.exe | "
            "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\n");
  // A change without --yes is refused with exit code 2, as is index 7, which no entry has.
  EXPECT_EQ(Run({"startup", "disable", "1"}).first, 2);  // no --yes
  EXPECT_EQ(Run({"startup", "disable", "7", "--yes"}).first, 2);
  std::tie(code, out) = Run({"startup", "disable", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  // Loading the machine folder again shows what the command saved, and the disabled entry's value
  // is gone from the Run key.
  EXPECT_FALSE(
      Load()->machine().registry.OpenRead(RootKey::CurrentUser, kRun)->ValueExists("Tool"));
  std::tie(code, out) = Run({"startup", "list", "--json"});
  EXPECT_NE(out.find("\"status\":\"Disable\""), std::string::npos) << out;

  // Removing the disabled entry puts it on the restore list, from which restore brings back the
  // original expand string value.
  std::tie(code, out) = Run({"startup", "remove", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  std::tie(code, out) = Run({"startup", "restore-list"});
  EXPECT_EQ(out, "1 | registry | Tool | %ProgramFiles%\\Tool\\tool.exe\n");
  std::tie(code, out) = Run({"startup", "restore", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(Load()->machine().registry.OpenRead(RootKey::CurrentUser, kRun)->Read("Tool"),
            core::RawValue::ExpandString("%ProgramFiles%\\Tool\\tool.exe"));
}

TEST_F(CliManagers, UninstallListSortedAndRemovedBehindABackup) {
  // The plain list is sorted by name, so Abc comes first, and each install date is shown in a
  // readable form.
  EXPECT_EQ(Run({"uninstall", "list"}),
            std::make_pair(0, std::string("1 | Abc | Jan. 01, 2010 |  | machine, 64-bit\n"
                                          "2 | Zed | Mar. 05, 2008 |  | machine, 64-bit\n")));
  auto [code, out] = Run({"uninstall", "list", "--sort", "date", "--json"});
  EXPECT_EQ(code, 0);
  // Sorted by date, the 2008 entry comes before the 2010 one, and the missing publisher reads "NOT
  // AVAILABLE" in the JSON.
  EXPECT_LT(out.find("\"DisplayName\":\"Zed\""), out.find("\"DisplayName\":\"Abc\"")) << out;
  EXPECT_NE(out.find("\"Publisher\":\"NOT AVAILABLE\""), std::string::npos);
  // "size" is not an accepted sort key and ends with code 2.
  EXPECT_EQ(Run({"uninstall", "list", "--sort", "size"}).first, 2);

  EXPECT_EQ(Run({"uninstall", "remove", "2"}).first, 2);  // no --yes
  std::tie(code, out) = Run({"uninstall", "remove", "2", "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_FALSE(Load()->machine().registry.KeyExists(RootKey::LocalMachine,
                                                    std::string(kUninstall) + "\\Zed"));
  std::tie(code, out) = Run({"backups", "list"});
  EXPECT_NE(out.find("Uninstall Manager"), std::string::npos) << out;
  const auto start = out.find("Uninstall_");
  // Cuts from "Uninstall_" through the end of ".reg", which is 4 characters, to get the backup
  // file's name as the list prints it.
  const std::string name = out.substr(start, out.find(".reg") + 4 - start);
  // Restoring that backup brings the removed uninstall key back.
  EXPECT_EQ(Run({"backups", "restore", name, "--yes"}).first, 0);
  EXPECT_TRUE(Load()->machine().registry.KeyExists(RootKey::LocalMachine,
                                                   std::string(kUninstall) + "\\Zed"));
}

// A machine folder's registry is saved before a list line goes: when the
// save fails the line stays, the command says so and ends non-zero, and a
// later run with a disk that takes the save finishes the job.
TEST_F(CliManagers, AFailedSaveLeavesTheStartupListsLines) {
  const fs::path disabled = dir_ / "program/RepairBackup/startup.dat";
  const fs::path removed = dir_ / "program/RepairBackup/removestartup.dat";
  // Loads the machine folder again on each call, so it sees only what a command actually saved.
  auto has_tool = [&] {
    return Load()->machine().registry.OpenRead(RootKey::CurrentUser, kRun)->ValueExists("Tool");
  };
  // Reads a whole file as raw bytes so list lines can be compared exactly.
  auto text = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };

  // Disable: the value stays enabled, and no line says otherwise.
  save_fails_ = true;
  auto [code, out] = Run({"startup", "disable", "1", "--yes"});
  // The failed save gives exit code 2 and a message saying the entry stays enabled; no "disabled"
  // line is printed and the value and list file are untouched.
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("Tool: the registry could not be saved (the disk is full); it stays enabled"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("disabled"), std::string::npos) << out;
  EXPECT_TRUE(has_tool());
  EXPECT_EQ(text(disabled).find("Tool"), std::string::npos) << text(disabled);

  save_fails_ = false;
  // The same command on a disk that takes the save succeeds and writes the entry's line.
  ASSERT_EQ(Run({"startup", "disable", "1", "--yes"}).first, 0);
  const std::string line = text(disabled);
  ASSERT_NE(line.find("Tool"), std::string::npos);

  // Enable: the line is the only record until the value is saved.
  save_fails_ = true;
  // Enabling with a failed save keeps the line byte for byte and does not bring the value back.
  std::tie(code, out) = Run({"startup", "enable", "1", "--yes"});
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("not enabled, its line stays in"), std::string::npos) << out;
  EXPECT_EQ(out.find(": enabled"), std::string::npos) << out;
  EXPECT_EQ(text(disabled), line);
  EXPECT_FALSE(has_tool());
  save_fails_ = false;
  // With saving working again, enable brings the value back and removes its line.
  std::tie(code, out) = Run({"startup", "enable", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_TRUE(has_tool());
  EXPECT_EQ(text(disabled).find("Tool"), std::string::npos);

  // Restore from the restore list: the same.
  ASSERT_EQ(Run({"startup", "remove", "1", "--yes"}).first, 0);
  const std::string removed_line = text(removed);
  ASSERT_NE(removed_line.find("Tool"), std::string::npos);
  save_fails_ = true;
  // Restoring with a failed save likewise keeps the restore list's line and brings no value back;
  // a later run that can save finishes it.
  std::tie(code, out) = Run({"startup", "restore", "1", "--yes"});
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("not restored, its line stays in"), std::string::npos) << out;
  EXPECT_EQ(text(removed), removed_line);
  EXPECT_FALSE(has_tool());
  save_fails_ = false;
  EXPECT_EQ(Run({"startup", "restore", "1", "--yes"}).first, 0);
  EXPECT_TRUE(has_tool());
  EXPECT_EQ(text(removed).find("Tool"), std::string::npos);
}

}  // namespace
}  // namespace corvane::headless
