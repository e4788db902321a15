#include "platform/sim/sim_processes.h"

#include "platform/sim/name_fold.h"

namespace corvane::platform::sim {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, any = false;
  for (char c : line) {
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
