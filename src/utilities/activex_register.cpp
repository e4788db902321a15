/*
 * Lists the .ocx and .dll files of the system folder, runs the registration tool silently on each
 * one and turns each exit code into a row status and the run into a summary message.
 * ListRegistrationFiles builds the rows. RunRegistrations launches RegistrationCommand for each
 * row, waits for it in slices, and maps the result through OutcomeOfExitCode and
 * RegisterStatusText into the row and a RegisterSummary. RegisterSummaryMessage reads that
 * summary. For each row the hooks run in the order pump, keep_running, row_started, pump while
 * waiting, then row_done.
 */
#include "utilities/activex_register.h"

#include "changes/outcome_text.h"
#include "core/text.h"

namespace corvane::utilities {

std::vector<RegisterRow> ListRegistrationFiles(platform::FileSystem& files,
                                               std::string_view system_dir) {
  std::vector<RegisterRow> rows;
  // The trailing backslash lets dir + e.name form the row's full path with no second separator.
  const std::string dir = platform::IncludeTrailingBackslash(system_dir);
  files.ForEachEntryBrief(dir, [&](const platform::DirEntry& e) {
    const std::string upper = core::UpperCase(e.name);
    // The match is a substring test on the upper-cased name, so a name like "a.dll.bak" is listed
    // too.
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

RegisterOutcome OutcomeOfExitCode(uint32_t exit_code) {
  if (exit_code == 0) return {RegisterOutcome::Kind::Registered, 0};
  // Only exit code 4 counts as "not a control"; 5 and every other non-zero code are Failed and
  // keep the code for the status text.
  if (exit_code == kRegistrarNoEntryPoint) return {RegisterOutcome::Kind::NotAControl, exit_code};
  return {RegisterOutcome::Kind::Failed, exit_code};
}

std::string RegisterStatusText(const RegisterOutcome& outcome, uint32_t time_limit_ms) {
  switch (outcome.kind) {
    case RegisterOutcome::Kind::Registered:
      return std::string(kStatusRegistered);
    case RegisterOutcome::Kind::NotAControl:
      return std::string(kStatusNotAControl);
    case RegisterOutcome::Kind::Failed:
      // Codes 1 to 3 get their own wording; 5 and any unknown code fall to the generic text with
      // the number.
      switch (outcome.code) {
        case kRegistrarLoadFailed:
          return "Re-register failed: the file could not be loaded (exit code 3)";
        case kRegistrarOleFailed:
          return "Re-register failed: OLE could not be started (exit code 2)";
        case kRegistrarBadArguments:
          return "Re-register failed: the tool refused its arguments (exit code 1)";
        default:
          return "Re-register failed (exit code " + std::to_string(outcome.code) + ")";
      }
    case RegisterOutcome::Kind::NotStarted:
      return "Re-register could not start (" + changes::ErrorText(outcome.code) + ")";
    case RegisterOutcome::Kind::TimedOut:
      // TimedOut leaves the switch and takes the final return, the only kind that uses
      // time_limit_ms.
      break;
  }
  // Whole seconds, truncated: a limit of 30000 ms reads "30 seconds".
  return "Re-register did not finish within " + std::to_string(time_limit_ms / 1000) +
         " seconds and was ended";
}

RegisterSummary RunRegistrations(platform::Processes& processes, std::vector<RegisterRow>& rows,
                                 const RegisterOptions& options, const RegisterHooks& hooks) {
  RegisterSummary summary;
  // A slice of 0 would never add to waited, so a hung process would never reach the limit; 1 ms is
  // used instead.
  const uint32_t slice = options.wait_slice_ms ? options.wait_slice_ms : 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Pumping before the stop check lets a stop request made in the window reach keep_running
    // before the next file starts.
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
      // outcome.code carries the launch error, which RegisterStatusText turns into text.
      outcome = {RegisterOutcome::Kind::NotStarted, error.error};
    } else {
      // Waited for in slices, counting the time waited, so the window stays
      // responsive and a registration that never ends is ended at the limit.
      std::optional<uint32_t> exit_code;
      for (uint32_t waited = 0;;) {
        exit_code = process->WaitForExit(slice);
        if (exit_code) break;
        waited += slice;
        // With the default 50 ms slices and 30000 ms limit this is at most 600 waits; a limit of 0
        // still allows one slice.
        if (waited >= options.time_limit_ms) break;
        if (hooks.pump) hooks.pump();
      }
      if (!exit_code) {
        // The outcome keeps code 0 here; only the kind tells that the process was ended.
        process->Terminate();
        outcome.kind = RegisterOutcome::Kind::TimedOut;
      } else {
        outcome = OutcomeOfExitCode(*exit_code);
      }
    }
    rows[i].status = RegisterStatusText(outcome, options.time_limit_ms);
    // done counts every row reached, including ones that could not start or timed out; those are
    // what failed() returns.
    ++summary.done;
    if (outcome.kind == RegisterOutcome::Kind::Registered) ++summary.succeeded;
    if (outcome.kind == RegisterOutcome::Kind::NotAControl) ++summary.not_controls;
    if (hooks.row_done) hooks.row_done(i);
  }
  return summary;
}

namespace {

std::string Files(size_t n) {
  return std::to_string(n) + (n == 1 ? " file" : " files");
}

}  // namespace

std::string RegisterSummaryMessage(const RegisterSummary& summary) {
  // Also taken when done is 0, so a run over an empty list reports success.
  if (summary.succeeded == summary.done) return std::string(kRegisterDoneText);
  std::string text =
      "Re-registering ActiveX and .Dll objects finished: " + Files(summary.succeeded) +
      " registered again";
  // For done 10, succeeded 6, not_controls 3 the text reads "...: 6 files registered again, 3
  // files are not controls ... and left as they were, 1 file failed; the list shows why."
  if (summary.not_controls)
    text += ", " + Files(summary.not_controls) +
            (summary.not_controls == 1 ? " is not a control" : " are not controls") +
            " (no registration entry point) and left as they were";
  if (summary.failed())
    text += ", " + Files(summary.failed()) + " failed; the list shows why.";
  else
    text += ". Nothing failed.";
  return text;
}

}  // namespace corvane::utilities
