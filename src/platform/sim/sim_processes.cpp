/*
 * Scripted process starting for the simulated machine. Start records each call, then answers from
 * the first source that claims it: a blanket failure set by FailAllStarts, the handlers in the
 * order they were added, the rules matched by case-folded substring with the newest first, and
 * finally a plain success that exits with 0. Launch goes through Start as a waited-for call and
 * wraps the answer in a SimStartedProcess, which keeps running only when a hang rule matches.
 */
#include "platform/sim/sim_processes.h"

#include "platform/sim/name_fold.h"

namespace corvane::platform::sim {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, any = false;
  for (char c : line) {
    // Quotes toggle grouping anywhere in a word and are dropped, so x"y z"w gives one argument, xy
    // zw. Setting any keeps an empty pair "" as an empty argument.
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(std::move(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(std::move(current));
  return out;
}

ProcessResult SimProcesses::Start(const std::string& command_line, ShowWindow show, bool wait) {
  calls_.push_back({command_line, show, wait});
  const StartCall& call = calls_.back();
  if (fail_all_) return {Status::Error(fail_all_), std::nullopt};
  for (const auto& handler : handlers_)
    if (auto result = handler(call)) {
      // A handler's exit code is dropped for a start that is not waited for, just as the scripted
      // answers below do.
      if (!wait) result->exit_code.reset();
      return *result;
    }
  const std::string folded = FoldUpper(command_line);
  for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
    if (folded.find(it->text) == std::string::npos) continue;
    if (!it->status.ok()) return {it->status, std::nullopt};
    return {Status::Ok(), wait ? std::optional<uint32_t>(it->exit_code) : std::nullopt};
  }
  return {Status::Ok(), wait ? std::optional<uint32_t>(0) : std::nullopt};
}

class SimProcesses::SimStartedProcess final : public StartedProcess {
 public:
  SimStartedProcess(SimProcesses& owner, std::string command_line,
                    std::optional<uint32_t> exit_code)
      : owner_(owner), command_line_(std::move(command_line)), exit_code_(exit_code) {}

  std::optional<uint32_t> WaitForExit(uint32_t) override { return exit_code_; }
  Status Terminate() override {
    // Only a running process is recorded and given exit code 1. Terminating it again, or
    // terminating one that had already ended, changes nothing and still succeeds.
    if (!exit_code_) {
      owner_.terminated_.push_back(command_line_);
      exit_code_ = 1;
    }
    return Status::Ok();
  }

 private:
  SimProcesses& owner_;
  std::string command_line_;
  std::optional<uint32_t> exit_code_;  // nullopt: still running
};

std::unique_ptr<StartedProcess> SimProcesses::Launch(const std::string& command_line,
                                                     ShowWindow show, Status* error) {
  const ProcessResult result = Start(command_line, show, true);
  if (!result.status.ok()) {
    if (error) *error = result.status;
    return nullptr;
  }
  const std::string folded = FoldUpper(command_line);
  // With wait true, every scripted answer carries an exit code, so only a handler can leave none,
  // which is read here as 0. Any matching hang rule, whatever its order, makes the process run on.
  std::optional<uint32_t> exit_code = result.exit_code.value_or(0);
  for (const auto& text : hang_rules_)
    if (folded.find(text) != std::string::npos) exit_code.reset();
  return std::make_unique<SimStartedProcess>(*this, command_line, exit_code);
}

void SimProcesses::ScriptHang(std::string text) {
  hang_rules_.push_back(FoldUpper(text));
}

void SimProcesses::ScriptExitCode(std::string text, uint32_t exit_code) {
  rules_.push_back({FoldUpper(text), Status::Ok(), exit_code});
}

void SimProcesses::ScriptFailure(std::string text, uint32_t error) {
  rules_.push_back({FoldUpper(text), Status::Error(error), 0});
}

void SimProcesses::FailAllStarts(uint32_t error) {
  fail_all_ = error;
}

}  // namespace corvane::platform::sim
