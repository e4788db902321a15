// corvane-cli / CorvaneCli.exe: the headless front end.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/offline_machines.h"
#include "cli/schedule_cli.h"
#include "headless/cli_runner.h"

#ifdef _WIN32
#include <io.h>

#include "platform/win32/live_machine.h"
#include "platform/win32/win32_http.h"
#else
#include <unistd.h>
#endif

namespace {

using corvane::headless::MachineHandle;
namespace platform = corvane::platform;

#ifdef _WIN32
class LiveHandle final : public MachineHandle {
 public:
  platform::Machine& machine() override { return live_.machine(); }
  platform::Status Save() override { return platform::Status::Ok(); }
  platform::RestorePoints* restore_points() override { return &live_.restore_points(); }
  platform::Http* http() override { return &http_; }

 private:
  platform::win32::LiveMachine live_;
  platform::win32::Win32Http http_;
};
#endif

std::unique_ptr<MachineHandle> OpenMachine(const std::optional<std::string>& dir,
                                           std::string& error) {
  if (dir) {
    return corvane::cli::OpenMachineFolder(*dir, error);
  }
#ifdef _WIN32
  return std::make_unique<LiveHandle>();
#else
  error = "there is no Windows registry here; use --machine DIR to work on a machine folder";
  return nullptr;
#endif
}

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The wide command line, so names outside the ANSI code page survive.
  (void)argc;
  (void)argv;
  std::vector<std::string> args = platform::win32::Win32SystemInfo().CommandLineParams();
#else
  std::vector<std::string> args(argv + 1, argv + argc);
#endif
  if (int code =
          corvane::cli::RunScheduleCli(args, std::cout, std::cerr, corvane::cli::LockMachineFolder);
      code >= 0)
    return code;
  corvane::headless::CliIo io{std::cout, std::cerr, StderrIsTerminal()};
#ifdef _WIN32
  return corvane::headless::RunCli(args, OpenMachine, io, {}, corvane::cli::LockMachineFolder);
#else
  return corvane::headless::RunCli(args, OpenMachine, io, corvane::cli::OpenWinePrefix,
                                   corvane::cli::LockMachineFolder);
#endif
}
