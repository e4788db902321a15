#include "headless/cli_runner.h"

#include "headless/cli_commands.h"
#include "headless/tool_module.h"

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
  const CliVerb& verb = *FindVerb(args.command);
  const CommandEffect effect = verb.effect(args.operands);
  std::shared_ptr<void> hold;
  if (args.machine_dir && lock_folder && effect >= CommandEffect::KeepsFindings) {
    error.clear();
    hold = lock_folder(*args.machine_dir, error);
    if (!hold || (!error.empty() && effect > CommandEffect::KeepsFindings)) {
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
  if (effect == CommandEffect::ChangesMachine) {
    if (const std::string why = handle->ReadOnlyReason(); !why.empty()) {
      io.err << "corvane-cli: " << args.command << " refused: " << why << "\n";
      return kExitError;
    }
  }
  if (const ToolModule* tool = FindToolByVerb(args.command)) {
    const std::string refusal = ToolRefusal(*tool, handle->machine().system.Platform());
    if (!refusal.empty()) {
      io.err << "corvane-cli: " << args.command << " refused: " << refusal << "\n";
      return kExitError;
    }
  }
  return verb.run(args, *handle, io);
}

}  // namespace corvane::headless
