#include "headless/cli_runner.h"

#include "headless/cli_commands.h"
#include "headless/tool_catalog.h"

namespace corvane::headless {

int RunCli(const std::vector<std::string>& argv, const MachineOpener& open_machine, CliIo& io,
           const WinePrefixOpener& open_wine_prefix, const FolderLocker& lock_folder) {
  CliArgs args;
  std::string error;
  if (!ParseCliArgs(argv, args, error)) {
    io.err << "corvane-cli: " << error << "\n" << CliUsage();
    return kExitError;
  }
  if (args.help) {
    io.out << CliUsage();
    return kExitOk;
  }
  // Taken before the folder is loaded: a run that loaded it while another
  // was changing it would save over that run's work.
  // A folder that cannot be written holds nothing (see FolderLocker): a
  // run that only reads goes on, keeping nothing of what it found.
  std::shared_ptr<void> hold;
  if (args.machine_dir && lock_folder && CommandWrites(args)) {
    error.clear();
    hold = lock_folder(*args.machine_dir, error);
    if (!hold || (!error.empty() && !CommandOnlyReads(args))) {
      io.err << "corvane-cli: " << args.command << " refused: " << error << "\n";
      return kExitError;
    }
    if (!error.empty())
      io.err << "corvane-cli: note: " << error << ": nothing of this run will be saved\n";
  }
  std::unique_ptr<MachineHandle> handle;
  if (!args.wine_prefix)
    handle = open_machine(args.machine_dir, error);
  else if (open_wine_prefix)
    handle = open_wine_prefix(*args.wine_prefix, error);
  else
    error = "this build cannot read Wine prefixes";
  if (!handle) {
    io.err << "corvane-cli: " << error << "\n";
    return kExitError;
  }
  for (const std::string& note : handle->Notes()) io.err << "corvane-cli: note: " << note << "\n";
  const bool changes_registry = args.command == "repair" ||
                                (args.command == "backups" && args.operands[0] == "restore") ||
                                (args.command == "restore-points" && args.operands[0] != "list") ||
                                (args.command == "junk" && args.operands[0] == "delete") ||
                                (args.command == "startup" && args.operands[0] != "list" &&
                                 args.operands[0] != "restore-list") ||
                                (args.command == "uninstall" && args.operands[0] == "remove") ||
                                (args.command == "browser-repair" && args.operands[0] == "run") ||
                                (args.command == "error-fix" && args.operands[0] == "run") ||
                                (args.command == "ie-plugins" && args.operands[0] != "list" &&
                                 args.operands[0] != "backups") ||
                                (args.command == "activex" && args.operands[0] != "list") ||
                                (args.command == "optimize" &&
                                 (args.operands[0] == "apply" || args.operands[0] == "restore")) ||
                                (args.command == "privacy" && CommandWrites(args));
  if (changes_registry || args.command == "shred") {
    if (const std::string why = handle->ReadOnlyReason(); !why.empty()) {
      io.err << "corvane-cli: " << args.command << " refused: " << why << "\n";
      return kExitError;
    }
  }
  if (const ToolInfo* tool = FindToolByVerb(args.command)) {
    const std::string refusal = ToolRefusal(*tool, handle->machine().system.Platform());
    if (!refusal.empty()) {
      io.err << "corvane-cli: " << args.command << " refused: " << refusal << "\n";
      return kExitError;
    }
  }
  if (args.command == "tools") return RunTools(args, *handle, io);
  if (args.command == "scan") return RunScan(args, *handle, io);
  if (args.command == "repair") return RunRepair(args, *handle, io);
  if (args.command == "export-reg") return RunExportReg(args, *handle, io);
  if (args.command == "ignore") return RunIgnore(args, *handle, io);
  if (args.command == "backups") return RunBackups(args, *handle, io);
  if (args.command == "restore-points") return RunRestorePoints(args, *handle, io);
  if (args.command == "junk") return RunJunk(args, *handle, io);
  if (args.command == "startup") return RunStartup(args, *handle, io);
  if (args.command == "uninstall") return RunUninstall(args, *handle, io);
  if (args.command == "memory") return RunMemory(args, *handle, io);
  if (args.command == "optimize") return RunOptimize(args, *handle, io);
  if (args.command == "update") return RunUpdate(args, *handle, io);
  if (args.command == "browser-repair") return RunBrowserRepair(args, *handle, io);
  if (args.command == "error-fix") return RunErrorFix(args, *handle, io);
  if (args.command == "ie-plugins") return RunIePlugins(args, *handle, io);
  if (args.command == "activex") return RunActiveX(args, *handle, io);
  if (args.command == "register-activex") return RunRegisterActiveX(args, *handle, io);
  if (args.command == "privacy") return RunPrivacy(args, *handle, io);
  if (args.command == "shred") return RunShred(args, *handle, io);
  return RunHealth(args, *handle, io);
}

}  // namespace corvane::headless
