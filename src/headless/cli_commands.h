#pragma once

#include <vector>

#include "headless/cli_args.h"
#include "headless/cli_runner.h"

namespace corvane::headless {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitError = 2;

// Shared by the commands that change a machine.
// True with --yes; otherwise says that "<command> <subcommand>" changes this machine.
bool NeedsYes(const CliArgs& args, CliIo& io);
// Row numbers (1-based) from the operands from `first` on, of a list of
// `count` rows, appended zero-based to rows; false with a message when there
// are none or one is not a row of the list.
bool ParseRowNumbers(const CliArgs& args, size_t first, size_t count, std::vector<size_t>& rows,
                     CliIo& io);
// Saves the machine's registry (a machine folder's registry.reg); false with
// the message when it could not be saved.
bool SaveMachine(MachineHandle& handle, CliIo& io);
// "the machine's registry could not be saved: <the cause in words>".
std::string SaveFailedText(MachineHandle& handle, const platform::Status& saved);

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
// The System Optimizer: its models, a model's plan and run, its backups.
int RunOptimize(const CliArgs& args, MachineHandle& handle, CliIo& io);
// privacy scan | clean | exclude: the Evidence Cleaner.
int RunPrivacy(const CliArgs& args, MachineHandle& handle, CliIo& io);
// Lists the suite's tools with the commands each answers.
int RunTools(const CliArgs& args, MachineHandle& handle, CliIo& io);
// browser-repair list | run N..: the Browser Repair tool's repairs.
int RunBrowserRepair(const CliArgs& args, MachineHandle& handle, CliIo& io);
// error-fix list | run TITLE..: the fixes of "errorlist.txt".
int RunErrorFix(const CliArgs& args, MachineHandle& handle, CliIo& io);
// update check: the installed and offered versions; never starts the updater.
int RunUpdate(const CliArgs& args, MachineHandle& handle, CliIo& io);
// shred PATH.. --yes: the shredder of the Evidence Cleaner's Advanced page.
int RunShred(const CliArgs& args, MachineHandle& handle, CliIo& io);

// ie-plugins: the IE Plugins window's list, removal and its backups.
int RunIePlugins(const CliArgs& args, MachineHandle& handle, CliIo& io);
// activex list|lock|unlock: the kill bits of the known malignant controls.
int RunActiveX(const CliArgs& args, MachineHandle& handle, CliIo& io);
// register-activex list|run: the system folder's libraries registered again.
int RunRegisterActiveX(const CliArgs& args, MachineHandle& handle, CliIo& io);

}  // namespace corvane::headless
