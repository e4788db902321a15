#include "cli/schedule_cli.h"

#include <optional>

#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_scheduler_file.h"
#include "platform/sim/win_path.h"
#include "regclean/schedule_command.h"
#include "regclean/schedule_jobs.h"

#ifdef _WIN32
#include "platform/win32/live_machine.h"
#endif

namespace corvane::cli {
namespace {

constexpr int kExitError = 2;

// The words of a schedule command, with "--machine DIR" (or "--machine=DIR")
// taken out wherever it stands, before the command word or among its options.
bool SplitMachine(const std::vector<std::string>& argv, std::optional<std::string>& dir,
                  std::vector<std::string>& words) {
  for (size_t i = 0; i < argv.size(); ++i) {
    if (argv[i].rfind("--machine=", 0) == 0) {
      dir = argv[i].substr(10);
    } else if (argv[i] == "--machine") {
      if (i + 1 >= argv.size()) return false;
      dir = argv[++i];
    } else {
      words.push_back(argv[i]);
    }
  }
  return !words.empty() && words[0] == "schedule";
}

int OnMachineFolder(const std::string& dir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, const headless::FolderLocker& lock_folder) {
  std::string error;
  // Held before loading, so no other run saves over this one's job list.
  const bool writes = !args.empty() && (args[0] == "add" || args[0] == "remove");
  std::shared_ptr<void> hold;
  if (writes && lock_folder) {
    hold = lock_folder(dir, error);
    if (!hold || !error.empty()) {
      err << "corvane-cli: schedule " << args[0] << " refused: " << error << "\n";
      return kExitError;
    }
  }
  auto sim = platform::sim::LoadMachineFolder(platform::sim::HostPath(dir), error);
  if (!sim) {
    err << "corvane-cli: " << error << "\n";
    return kExitError;
  }
  const std::filesystem::path file = sim->folder() / platform::sim::kSchedulerFileName;
  platform::sim::SimScheduler& scheduler = sim->scheduler();
  if (!platform::sim::LoadSchedulerFile(file, scheduler, error)) {
    err << "corvane-cli: " << error << "\n";
    return kExitError;
  }
  regclean::ScheduledJobs jobs(scheduler, sim->files(), sim->system());
  const int code = regclean::RunScheduleCommand(args, jobs, sim->clock(), out, err);
  if (writes && !platform::sim::SaveSchedulerFile(file, scheduler, error)) {
    err << "corvane-cli: " << error << "\n";
    return kExitError;
  }
  return code;
}

}  // namespace

int RunScheduleCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
                   const headless::FolderLocker& lock_folder) {
  std::optional<std::string> dir;
  std::vector<std::string> words;
  if (!SplitMachine(argv, dir, words)) return -1;
  const std::vector<std::string> args(words.begin() + 1, words.end());
  if (dir) return OnMachineFolder(*dir, args, out, err, lock_folder);
#ifdef _WIN32
  platform::win32::LiveMachine live;
  regclean::ScheduledJobs jobs(live.scheduler(), live.files(), live.system());
  return regclean::RunScheduleCommand(args, jobs, live.clock(), out, err);
#else
  err << "corvane-cli: there is no Task Scheduler here; use --machine DIR to work on a machine "
         "folder\n";
  return kExitError;
#endif
}

}  // namespace corvane::cli
