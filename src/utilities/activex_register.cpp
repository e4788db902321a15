#include "utilities/activex_register.h"

#include "changes/outcome_text.h"
#include "core/text.h"

namespace corvane::utilities {

std::vector<RegisterRow> ListRegistrationFiles(platform::FileSystem& files,
                                               std::string_view system_dir) {
  std::vector<RegisterRow> rows;
  const std::string dir = platform::IncludeTrailingBackslash(system_dir);
  files.ForEachEntryBrief(dir, [&](const platform::DirEntry& e) {
    const std::string upper = core::UpperCase(e.name);
    if (!e.is_directory() &&
        (upper.find(".OCX") != std::string::npos || upper.find(".DLL") != std::string::npos))
      rows.push_back({dir + e.name, std::string(kStatusReady)});
    return true;
  });
  return rows;
}

std::string DefaultRegistrationTool(platform::SystemInfo& system) {
  return platform::JoinPath(system.SystemDirectory(), "regsvr32.exe");
}

std::string RegistrationCommand(std::string_view tool, std::string_view file) {
  return "\"" + std::string(tool) + "\" /s \"" + std::string(file) + "\"";
}

std::string RegisterStatusText(const RegisterOutcome& outcome, uint32_t time_limit_ms) {
  switch (outcome.kind) {
    case RegisterOutcome::Kind::Registered:
      return std::string(kStatusRegistered);
    case RegisterOutcome::Kind::Failed:
      return "Re-register failed (exit code " + std::to_string(outcome.code) + ")";
    case RegisterOutcome::Kind::NotStarted:
      return "Re-register could not start (" + changes::ErrorText(outcome.code) + ")";
    case RegisterOutcome::Kind::TimedOut:
      break;
  }
  return "Re-register did not finish within " + std::to_string(time_limit_ms / 1000) +
         " seconds and was ended";
}

RegisterSummary RunRegistrations(platform::Processes& processes, std::vector<RegisterRow>& rows,
                                 const RegisterOptions& options, const RegisterHooks& hooks) {
  RegisterSummary summary;
  const uint32_t slice = options.wait_slice_ms ? options.wait_slice_ms : 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (hooks.pump) hooks.pump();
    if (hooks.keep_running && !hooks.keep_running()) {
      summary.stopped = true;
      break;
    }
    if (hooks.row_started) hooks.row_started(i);
    RegisterOutcome outcome;
    platform::Status error;
    auto process = processes.Launch(RegistrationCommand(options.tool, rows[i].path),
                                    platform::ShowWindow::Hidden, &error);
    if (!process) {
      outcome = {RegisterOutcome::Kind::NotStarted, error.error};
    } else {
      // Waited for in slices, counting the time waited, so the window stays
      // responsive and a registration that never ends is ended at the limit.
      std::optional<uint32_t> exit_code;
      for (uint32_t waited = 0;;) {
        exit_code = process->WaitForExit(slice);
        if (exit_code) break;
        waited += slice;
        if (waited >= options.time_limit_ms) break;
        if (hooks.pump) hooks.pump();
      }
      if (!exit_code) {
        process->Terminate();
        outcome.kind = RegisterOutcome::Kind::TimedOut;
      } else if (*exit_code != 0) {
        outcome = {RegisterOutcome::Kind::Failed, *exit_code};
      }
    }
    rows[i].status = RegisterStatusText(outcome, options.time_limit_ms);
    ++summary.done;
    if (outcome.kind == RegisterOutcome::Kind::Registered) ++summary.succeeded;
    if (hooks.row_done) hooks.row_done(i);
  }
  return summary;
}

std::string RegisterSummaryMessage(const RegisterSummary& summary) {
  if (summary.succeeded == summary.done) return std::string(kRegisterDoneText);
  return "Re-registering ActiveX and .Dll objects finished: " + std::to_string(summary.succeeded) +
         " of " + std::to_string(summary.done) +
         " files were registered again; the list shows what became of the others.";
}

}  // namespace corvane::utilities
