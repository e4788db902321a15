#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/processes.h"

namespace corvane::platform::sim {

struct StartCall {
  std::string command_line;
  ShowWindow show = ShowWindow::Normal;
  bool wait = false;
};

// Splits a command line the way the C runtime does in plain cases:
// whitespace separates, double quotes group and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view line);

// How far a simulated process lets itself be opened.
enum class SimProcessRights {
  All,           // opens with any rights; its working set can be trimmed
  QueryAndRead,  // all access is refused; query and read is granted
  None,          // cannot be opened at all (a protected system process)
};

// Starts nothing: records each call and answers from a script. By default a
// command starts and, when waited for, exits with 0. Its running processes
// are the ones planted with AddRunning.
class SimProcesses final : public Processes {
 public:
  // Acts out a command (say, the Registry Editor on the simulated registry);
  // nullopt leaves the command to the script.
  using Handler = std::function<std::optional<ProcessResult>(const StartCall&)>;

  ProcessResult Start(const std::string& command_line, ShowWindow show, bool wait) override;
  // Recorded as a waited-for start; a command scripted to hang runs until it
  // is terminated, anything else has ended with its scripted exit code.
  std::unique_ptr<StartedProcess> Launch(const std::string& command_line, ShowWindow show,
                                         Status* error = nullptr) override;
  Status Snapshot(std::vector<ProcessEntry>& processes) override;
  std::unique_ptr<OpenedProcess> Open(uint32_t id, ProcessAccess access,
                                      Status* error = nullptr) override;

  void AddRunning(uint32_t id, std::string exe_name,
                  SimProcessRights rights = SimProcessRights::All);
  // The snapshot fails with error; 0 ends it.
  void FailSnapshot(uint32_t error) { snapshot_error_ = error; }
  // Ids whose working set was trimmed, in order.
  const std::vector<uint32_t>& trimmed() const { return trimmed_; }
  // Processes opened and not yet closed.
  int open_handles() const { return open_handles_; }

  const std::vector<StartCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // Commands containing text (case-insensitive) exit with exit_code; the
  // latest matching rule wins.
  void ScriptExitCode(std::string text, uint32_t exit_code);
  // Commands containing text fail to start with error.
  void ScriptFailure(std::string text, uint32_t error);
  // Every start fails with error (kErrorFileNotFound by default); 0 ends it.
  void FailAllStarts(uint32_t error);
  void AddHandler(Handler handler) { handlers_.push_back(std::move(handler)); }
  // Launched commands containing text (case-insensitive) never end by
  // themselves.
  void ScriptHang(std::string text);
  // Launched commands that were ended by Terminate, in order.
  const std::vector<std::string>& terminated() const { return terminated_; }

 private:
  struct Rule {
    std::string text;
    Status status;
    uint32_t exit_code = 0;
  };
  std::vector<StartCall> calls_;
  std::vector<Rule> rules_;
  std::vector<Handler> handlers_;
  std::vector<std::string> hang_rules_;
  std::vector<std::string> terminated_;
  class SimStartedProcess;
  uint32_t fail_all_ = 0;

  class SimOpenedProcess;
  struct Running {
    ProcessEntry entry;
    SimProcessRights rights;
  };
  std::vector<Running> running_;
  std::vector<uint32_t> trimmed_;
  int open_handles_ = 0;
  uint32_t snapshot_error_ = 0;
};

}  // namespace corvane::platform::sim
