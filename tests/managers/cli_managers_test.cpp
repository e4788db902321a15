// corvane-cli startup and uninstall on a machine folder: each command is a
// new run, so what one changes must be there for the next.
#include <gtest/gtest.h>

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

using core::RootKey;

constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

class CliManagers : public test::MachineFolderTest {
 protected:
  CliManagers() : MachineFolderTest("cli-managers") {}
  void SetUp() override {
    MachineFolderTest::SetUp();
    auto m = Load();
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
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
};

TEST_F(CliManagers, StartupEntryDisabledAndEnabledAgain) {
  auto [code, out] = Run({"startup", "list"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out,
            "1 | Enable | Registration | Tool | %ProgramFiles%\\Tool\\tool.exe | "
            "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\n");
  EXPECT_EQ(Run({"startup", "disable", "1"}).first, 2);  // no --yes
  EXPECT_EQ(Run({"startup", "disable", "7", "--yes"}).first, 2);
  std::tie(code, out) = Run({"startup", "disable", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_FALSE(
      Load()->machine().registry.OpenRead(RootKey::CurrentUser, kRun)->ValueExists("Tool"));
  std::tie(code, out) = Run({"startup", "list", "--json"});
  EXPECT_NE(out.find("\"status\":\"Disable\""), std::string::npos) << out;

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
  EXPECT_EQ(Run({"uninstall", "list"}),
            std::make_pair(0, std::string("1 | Abc | Jan. 01, 2010 |  | machine, 64-bit\n"
                                          "2 | Zed | Mar. 05, 2008 |  | machine, 64-bit\n")));
  auto [code, out] = Run({"uninstall", "list", "--sort", "date", "--json"});
  EXPECT_EQ(code, 0);
  EXPECT_LT(out.find("\"DisplayName\":\"Zed\""), out.find("\"DisplayName\":\"Abc\"")) << out;
  EXPECT_NE(out.find("\"Publisher\":\"NOT AVAILABLE\""), std::string::npos);
  EXPECT_EQ(Run({"uninstall", "list", "--sort", "size"}).first, 2);

  EXPECT_EQ(Run({"uninstall", "remove", "2"}).first, 2);  // no --yes
  std::tie(code, out) = Run({"uninstall", "remove", "2", "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_FALSE(Load()->machine().registry.KeyExists(RootKey::LocalMachine,
                                                    std::string(kUninstall) + "\\Zed"));
  std::tie(code, out) = Run({"backups", "list"});
  EXPECT_NE(out.find("Uninstall Manager"), std::string::npos) << out;
  const auto start = out.find("Uninstall_");
  const std::string name = out.substr(start, out.find(".reg") + 4 - start);
  EXPECT_EQ(Run({"backups", "restore", name, "--yes"}).first, 0);
  EXPECT_TRUE(Load()->machine().registry.KeyExists(RootKey::LocalMachine,
                                                   std::string(kUninstall) + "\\Zed"));
}

}  // namespace
}  // namespace corvane::headless
