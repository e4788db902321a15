// The live system facts, the clock and process starts as Wine presents them.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cctype>

#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;
using wine_tests::ScratchDir;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST(Win32SystemInfo, FoldersAndIdentity) {
  auto& system = Live().system();
  auto& files = Live().files();
  EXPECT_EQ(system.Platform(), PlatformFamily::WindowsNT);
  EXPECT_GE(system.Version().major, 6);
  EXPECT_TRUE(system.Is64BitWindows());  // Wine here is 64-bit, whichever build runs

  const std::string windows = system.WindowsDirectory();
  EXPECT_EQ(Lower(windows), "c:\\windows");
  EXPECT_EQ(Lower(system.SystemDirectory()), Lower(windows) + "\\system32");
  EXPECT_EQ(Lower(system.EnvironmentVariable("SystemRoot").value_or("")), Lower(windows));
  const std::string temp = system.TempDirectory();
  EXPECT_NE(temp.back(), '\\');
  EXPECT_TRUE(files.DirectoryExists(temp)) << temp;

  EXPECT_FALSE(system.UserName().empty());
  EXPECT_EQ(system.EnvironmentVariable("USERNAME"), system.UserName());
  EXPECT_EQ(system.UserSid().rfind("S-1-5-", 0), 0u) << system.UserSid();
  EXPECT_FALSE(system.EnvironmentVariable("CORVANE_NO_SUCH_VARIABLE").has_value());

  const std::string program = system.ProgramDirectory();
  EXPECT_TRUE(files.FileExists(JoinPath(program, "corvane_wine_tests.exe"))) << program;
  EXPECT_TRUE(files.DirectoryExists(system.CurrentDirectory()));
}

TEST(Win32SystemInfo, CommandLineParamsMatchTheArguments) {
  // GetCommandLineW keeps the gtest flags that main's argv lost, so compare
  // with the arguments as main first saw them.
  EXPECT_EQ(Live().system().CommandLineParams(), wine_tests::SavedArguments());
}

TEST(Win32SystemInfo, TheHostFileSystemIsNotADrive) {
  // The test prefix has only C:; Wine's usual Z: (the host's "/") is removed
  // so no scan can walk the host.
  auto& system = Live().system();
  EXPECT_EQ(system.GetDriveType('C'), DriveType::Fixed);
  EXPECT_EQ(system.GetDriveType('c'), DriveType::Fixed);
  EXPECT_EQ(system.GetDriveType('Z'), DriveType::NoRootDir);
  EXPECT_FALSE(Live().files().Exists("Z:\\"));
  EXPECT_FALSE(Live().files().Exists("Z:\\etc\\passwd"));
  EXPECT_EQ(system.GetDriveType('?'), DriveType::NoRootDir);
}

TEST(Win32Clock, NowIsAPlausibleLocalTime) {
  const DateTime now = Live().clock().Now();
  EXPECT_TRUE(now.IsValid()) << now.ToIsoText();
  EXPECT_GE(now.year, 2020);
  // Sleep really waits, and the tick count is in milliseconds. Windows ticks
  // move in steps of up to 16 ms, and Wine's server refreshes them late on a
  // busy machine: the count is given time to catch up before it is read.
  const uint64_t first = Live().clock().TickCountMs();
  const auto started = std::chrono::steady_clock::now();
  Live().clock().SleepMs(50);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(45));
  uint64_t elapsed = Live().clock().TickCountMs() - first;
  for (int i = 0; i < 200 && elapsed < 30; ++i) {
    Live().clock().SleepMs(10);
    elapsed = Live().clock().TickCountMs() - first;
  }
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 10000u);
}

TEST(Win32Processes, StartsWaitsAndReportsTheExitCode) {
  auto& processes = Live().processes();
  auto waited = processes.Start("cmd.exe /c exit 3", ShowWindow::Hidden, true);
  EXPECT_TRUE(waited.status.ok());
  EXPECT_EQ(waited.exit_code, 3u);

  auto zero = processes.Start("cmd /c exit 0", ShowWindow::Normal, true);
  EXPECT_TRUE(zero.status.ok());
  EXPECT_EQ(zero.exit_code, 0u);

  auto detached = processes.Start("cmd.exe /c exit 5", ShowWindow::Hidden, false);
  EXPECT_TRUE(detached.status.ok());
  EXPECT_FALSE(detached.exit_code.has_value());

  auto missing =
      processes.Start("\"C:\\no such folder\\nothing.exe\" /x", ShowWindow::Hidden, true);
  EXPECT_FALSE(missing.status.ok());
  EXPECT_TRUE(missing.status.not_found()) << missing.status.error;
  EXPECT_FALSE(missing.exit_code.has_value());
}

TEST(Win32Processes, PassesTheCommandLineThrough) {
  ScratchDir dir;
  const std::string out = dir / "Ünï out.txt";
  auto result = Live().processes().Start("cmd.exe /c echo hello>\"" + out + "\"",
                                         ShowWindow::Maximized, true);
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.exit_code, 0u);
  auto written = Live().files().ReadFile(out);
  ASSERT_TRUE(written.has_value()) << out;
  EXPECT_FALSE(written->empty());
}

}  // namespace
}  // namespace corvane::platform
