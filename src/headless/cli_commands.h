#pragma once

#include "headless/cli_args.h"
#include "headless/cli_runner.h"

namespace corvane::headless {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitError = 2;

int RunScan(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunRepair(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunExportReg(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunIgnore(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunBackups(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunRestorePoints(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunHealth(const CliArgs& args, MachineHandle& handle, CliIo& io);
// junk scan | junk delete: the junk file remover's search and its deletion.
int RunJunk(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunStartup(const CliArgs& args, MachineHandle& handle, CliIo& io);
int RunUninstall(const CliArgs& args, MachineHandle& handle, CliIo& io);
// The memory window's figures and its working-set trim.
int RunMemory(const CliArgs& args, MachineHandle& handle, CliIo& io);
// Lists the suite's tools with the commands each answers.
int RunTools(const CliArgs& args, MachineHandle& handle, CliIo& io);
// update check: the installed and offered versions; never starts the updater.
int RunUpdate(const CliArgs& args, MachineHandle& handle, CliIo& io);
// shred PATH.. --yes: the shredder of the Evidence Cleaner's Advanced page.
int RunShred(const CliArgs& args, MachineHandle& handle, CliIo& io);

}  // namespace corvane::headless
