#include "headless/cli_runner.h"

#include "headless/cli_commands.h"

namespace corvane::headless {

int RunCli(const std::vector<std::string>& argv, const MachineOpener& open_machine, CliIo& io) {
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
  auto handle = open_machine(args.machine_dir, error);
  if (!handle) {
    io.err << "corvane-cli: " << error << "\n";
    return kExitError;
  }
  if (args.command == "scan") return RunScan(args, *handle, io);
  if (args.command == "repair") return RunRepair(args, *handle, io);
  if (args.command == "export-reg") return RunExportReg(args, *handle, io);
  if (args.command == "ignore") return RunIgnore(args, *handle, io);
  return RunHealth(args, *handle, io);
}

}  // namespace corvane::headless
