/*
 * Implements the "browser-repair" and "error-fix" commands, each with list and run subcommands.
 * CheckSub checks both the same way before any model is built. browser-repair ticks the chosen
 * repairs, writes a backup through Prepare, repairs each ticked row, then saves the machine.
 * error-fix loads the error list file, resolves each operand by number or by caption, runs a
 * single Repair for all ticked rows, then saves. Some repairs failing gives kExitSomeFailed;
 * failing to set up or to save gives kExitError.
 */
#include <charconv>

#include "app/app_config.h"
#include "core/text.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "utilities/browser_repair_model.h"
#include "utilities/error_fix.h"

namespace corvane::headless {
namespace {

// This follows the same number rules as ParseRowNumbers but prints nothing, so error-fix can fall
// back to matching a caption when the text is not a valid number.
bool ToRow(const std::string& text, size_t count, size_t& row) {
  size_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > count) return false;
  row = n - 1;
  return true;
}

// Checks run in this order: an unknown subcommand first, then extra operands after list, then
// missing operands after run, then the missing --yes.
bool CheckSub(const CliArgs& args, CliIo& io) {
  const std::string& sub = args.operands[0];
  if (sub != "list" && sub != "run") {
    io.err << "corvane-cli: unknown " << args.command << " command " << QuotedName(sub)
           << " (use list or run)\n";
    return false;
  }
  if (sub == "list" && args.operands.size() > 1) {
    io.err << "corvane-cli: " << args.command << " list takes no further arguments\n";
    return false;
  }
  if (sub == "run" && args.operands.size() < 2) {
    io.err << "corvane-cli: " << args.command << " run needs "
           << (args.command == "error-fix" ? "the titles (or numbers) of the errors\n"
                                           : "the numbers of the repairs\n");
    return false;
  }
  if (sub == "run" && !args.yes) {
    io.err << "corvane-cli: " << args.command
           << " run changes this machine; add --yes to go ahead\n";
    return false;
  }
  return true;
}

}  // namespace

int RunBrowserRepair(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  if (!CheckSub(args, io)) return kExitError;
  // The model is built from the search page of a default-constructed AppConfig.
  utilities::BrowserRepairModel model({app::AppConfig{}.ie_search_page});
  const auto& rows = model.rows();
  if (args.operands[0] == "list") {
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("repairs").BeginArray();
      for (const auto& r : rows)
        json.BeginObject()
            .Key("row")
            .Number(static_cast<int64_t>(r.number))
            .Key("name")
            .String(r.name)
            .EndObject();
      json.EndArray().EndObject();
      io.out << json.text() << "\n";
    } else {
      for (const auto& r : rows) io.out << r.number << " | " << ShownText(r.name) << "\n";
    }
    return kExitOk;
  }

  // Every row is unticked first, so only the numbers given run. A number given twice just ticks
  // its row again.
  model.SetAllChecked(false);
  for (size_t i = 1; i < args.operands.size(); ++i) {
    size_t row = 0;
    if (!ToRow(args.operands[i], rows.size(), row)) {
      io.err << "corvane-cli: " << QuotedName(args.operands[i])
             << " is not a repair of the list (1-" << rows.size() << ")\n";
      return kExitError;
    }
    model.SetChecked(row, true);
  }
  platform::Machine& m = handle.machine();
  std::string error;
  // The backup is written before any repair. If it cannot be written, the command stops and
  // nothing is repaired.
  if (!model.Prepare(m, error)) {
    io.err << "corvane-cli: nothing was changed: the backup could not be written: " << error
           << "\n";
    return kExitError;
  }
  // Prepare may leave backup_file empty, and then no backup line is printed.
  if (!model.backup_file().empty()) io.out << "Backup written: " << model.backup_file() << "\n";
  int failed = 0;
  // Repairs run in list order, not in the order of the operands. Each row's status text is read
  // after its Repair.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].checked) continue;
    const bool done = model.Repair(m, i);
    (done ? io.out : io.err) << rows[i].number << " " << ShownText(rows[i].name) << ": "
                             << ShownText(utilities::BrowserRepairModel::StatusText(rows[i]))
                             << "\n";
    if (!done) ++failed;
  }
  // The machine is saved even when some repairs failed. A failed save outranks kExitSomeFailed.
  if (!SaveMachine(handle, io)) return kExitError;
  return failed ? kExitSomeFailed : kExitOk;
}

int RunErrorFix(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  if (!CheckSub(args, io)) return kExitError;
  platform::Machine& m = handle.machine();
  utilities::ErrorFixModel model;
  std::string error;
  if (!utilities::LoadErrorFixList(m, model, error)) {
    io.err << "corvane-cli: " << error << "\n";
    return kExitError;
  }
  const auto& rows = model.rows();
  // Skipped lines are noted on stderr for both list and run. JSON output also carries their count
  // under "malformed_lines".
  if (model.malformed_lines())
    io.err << "corvane-cli: note: " << model.malformed_lines() << " line(s) of "
           << utilities::kErrorListFile << " are not fixes and were skipped\n";
  if (args.operands[0] == "list") {
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("errors").BeginArray();
      for (size_t i = 0; i < rows.size(); ++i) {
        json.BeginObject().Key("row").Number(static_cast<int64_t>(i + 1));
        json.Key("title").String(rows[i].caption).Key("description").String(model.Description(i));
        json.Key("fix").Bool(rows[i].fixable).EndObject();
      }
      json.EndArray().Key("malformed_lines").Number(static_cast<int64_t>(model.malformed_lines()));
      json.EndObject();
      io.out << json.text() << "\n";
    } else {
      for (size_t i = 0; i < rows.size(); ++i)
        io.out << i + 1 << " | " << (rows[i].fixable ? "fix" : "info") << " | "
               << ShownText(rows[i].caption) << "\n";
    }
    return kExitOk;
  }

  for (size_t i = 1; i < args.operands.size(); ++i) {
    const std::string& wanted = args.operands[i];
    size_t row = 0;
    // A number is tried first, so an all-digit operand within range picks that row even if some
    // caption reads the same. Otherwise both sides are trimmed before comparing: " Foo " matches
    // the caption "Foo".
    bool found = ToRow(wanted, rows.size(), row);
    for (size_t r = 0; r < rows.size() && !found; ++r)
      if (core::SameText(core::Trim(rows[r].caption), core::Trim(wanted))) {
        row = r;
        found = true;
      }
    if (!found) {
      io.err << "corvane-cli: " << QuotedName(wanted) << " is not an error of the list\n";
      return kExitError;
    }
    model.SetChecked(row, true);
  }
  // One Repair call covers every ticked row.
  const utilities::ErrorFixRun run = model.Repair(m);
  // When the backup fails, the machine is not saved and the command ends as an error.
  if (!run.backup_ok) {
    io.err << "corvane-cli: " << run.Message() << "\n";
    return kExitError;
  }
  std::string message = run.Message();
  // Carriage returns become newlines so that each line of the message shows on its own in a
  // terminal.
  for (char& c : message)
    if (c == '\r') c = '\n';
  (run.AllApplied() ? io.out : io.err) << message << "\n";
  if (!SaveMachine(handle, io)) return kExitError;
  bool failed = false;
  // Only Failed outcomes make the exit code kExitSomeFailed; every other result counts as done.
  for (const auto& o : run.outcomes)
    if (o.result == utilities::ErrorFixOutcome::Result::Failed) failed = true;
  return failed ? kExitSomeFailed : kExitOk;
}

}  // namespace corvane::headless
