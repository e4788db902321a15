/*
 * Gives Processes a fallback Launch that runs the command to its end through Start and wraps the
 * already-finished process.
 */
#include "platform/processes.h"

namespace corvane::platform {
namespace {

// A process that had ended before it was handed back.
class EndedProcess final : public StartedProcess {
 public:
  explicit EndedProcess(std::optional<uint32_t> exit_code) : exit_code_(exit_code) {}
  // The process has already ended, so this returns at once with the stored exit code, or 0 when
  // none was kept; Terminate has nothing to end.
  std::optional<uint32_t> WaitForExit(uint32_t) override { return exit_code_.value_or(0); }
  Status Terminate() override { return Status::Ok(); }

 private:
  std::optional<uint32_t> exit_code_;
};

}  // namespace

std::unique_ptr<StartedProcess> Processes::Launch(const std::string& command_line, ShowWindow show,
                                                  Status* error) {
  const ProcessResult result = Start(command_line, show, true);
  if (!result.status.ok()) {
    if (error) *error = result.status;
    return nullptr;
  }
  return std::make_unique<EndedProcess>(result.exit_code);
}

}  // namespace corvane::platform
