#include "app/http_handler.h"

#include <gtest/gtest.h>

#include "changes/reg_backup.h"
#include "changes/reg_import.h"
#include "platform/sim/sim_registry.h"
#include "regclean/test_machine.h"

namespace corvane::app {
namespace {

using core::RootKey;

// Only the Windows folder matters to the handler: %ProgramFiles% stands for
// its drive's "Program Files".
class StubSystem final : public platform::SystemInfo {
 public:
  platform::PlatformFamily Platform() override { return platform::PlatformFamily::WindowsNT; }
  platform::WindowsVersion Version() override { return {}; }
  bool Is64BitWindows() override { return true; }
  std::string SystemDirectory() override { return "D:\\WINDOWS\\system32"; }
  std::string WindowsDirectory() override { return "D:\\WINDOWS"; }
  std::string TempDirectory() override { return "D:\\Temp"; }
  std::string UserName() override { return "user"; }
  std::string UserSid() override { return "S-1-5-21-1"; }
  platform::DriveType GetDriveType(char) override { return platform::DriveType::Fixed; }
  std::string ProgramDirectory() override { return "C:\\Corvane"; }
  std::string CurrentDirectory() override { return "D:\\Corvane"; }
  std::optional<std::string> EnvironmentVariable(const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> CommandLineParams() override { return {}; }
};

class HttpHandlerTest : public testing::Test {
 protected:
  std::string Handler() {
    auto key = reg.OpenRead(RootKey::ClassesRoot, "http\\shell\\open\\command");
    return key ? key->ReadString("").value_or("?") : "(no key)";
  }
  void RegisterExplorer(std::string_view server) {
    reg.OpenWrite(RootKey::ClassesRoot, "InternetExplorer.Application\\CLSID", true)
        ->WriteString("", "{0002DF01-0000-0000-C000-000000000046}");
    reg.OpenWrite(RootKey::ClassesRoot,
                  "CLSID\\{0002DF01-0000-0000-C000-000000000046}\\LocalServer32", true)
        ->WriteString("", server);
  }

  // Backups beside the program, in the test machine's C: drive.
  std::vector<platform::DirEntry> Backups() {
    return tm.files().List("C:\\Corvane\\" + std::string(changes::kRepairBackupFolder));
  }

  regclean::test::TestMachine tm;
  platform::sim::SimRegistry reg;
  StubSystem sys;
  platform::Machine m{reg,
                      tm.files(),
                      sys,
                      tm.machine().clock,
                      tm.machine().processes,
                      tm.machine().services,
                      tm.machine().scheduler,
                      tm.machine().load,
                      tm.machine().url_cache};
};

TEST_F(HttpHandlerTest, KeepsAHandlerThatIsThere) {
  reg.OpenWrite(RootKey::ClassesRoot, "http\\shell\\open\\command", true)
      ->WriteString("", "\"C:\\Browser\\b.exe\" %1");
  RegisterExplorer("C:\\ie.exe");
  EXPECT_EQ(EnsureHttpHandler(m), "\"C:\\Browser\\b.exe\" %1");
  EXPECT_EQ(Handler(), "\"C:\\Browser\\b.exe\" %1");
  EXPECT_TRUE(Backups().empty());
}

TEST_F(HttpHandlerTest, FallsBackToInternetExplorersServer) {
  RegisterExplorer("\"%programfiles%\\Internet Explorer\\iexplore.exe\"");
  std::string expected = "\"D:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome";
  EXPECT_EQ(EnsureHttpHandler(m), expected);
  EXPECT_EQ(Handler(), expected);
  // The write was backed up first: the file takes the new handler away again.
  const auto backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(changes::BackupToolName(backups[0].name), "Web Links");
  core::NullProgress progress;
  const auto undone = changes::ImportRegFile(
      m, *tm.files().ReadFile("C:\\Corvane\\RepairBackup\\" + backups[0].name), progress);
  EXPECT_TRUE(undone.complete()) << undone.first_failure;
  EXPECT_EQ(Handler(), "(no key)");
}

TEST_F(HttpHandlerTest, WritesNothingWithoutInternetExplorer) {
  reg.OpenWrite(RootKey::ClassesRoot, "http\\shell\\open\\command", true)->WriteString("", "  ");
  EXPECT_EQ(EnsureHttpHandler(m), "");
  EXPECT_EQ(Handler(), "  ");
}

TEST(HandlerProgramTest, CutsAfterTheExe) {
  EXPECT_EQ(HandlerProgram("\"C:\\Program Files\\IE\\IEXPLORE.EXE\" -nohome"),
            "C:\\Program Files\\IE\\IEXPLORE.EXE");
  EXPECT_EQ(HandlerProgram("C:\\b.exe %1"), "C:\\b.exe");
  EXPECT_EQ(HandlerProgram("rundll32 url.dll"), "");
}

}  // namespace
}  // namespace corvane::app
