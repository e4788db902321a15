/*
 * Handles the ie-plugins, activex and register-activex commands, each picked by a subcommand in
 * operands[0]. The list subcommands print numbered rows as text or JSON. Changing subcommands take
 * row numbers from the operands after the subcommand and need --yes; ie-plugins and activex
 * changes then write a backup first and save the machine at the end. Single items that fail are
 * reported on the error stream and give kExitSomeFailed, while setup failures give kExitError.
 */
#include <charconv>

#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "utilities/activex_blocker.h"
#include "utilities/activex_register.h"
#include "utilities/ie_plugins.h"
#include "utilities/ie_plugins_import.h"

namespace corvane::headless {
namespace {

// True only when the subcommand is the sole operand; otherwise it reports the extra arguments and
// the caller exits with kExitError.
bool NoMoreOperands(const CliArgs& args, CliIo& io) {
  if (args.operands.size() == 1) return true;
  io.err << "corvane-cli: " << args.command << " " << args.operands[0]
         << " takes no further arguments\n";
  return false;
}

// Lists registered add-ons with 1-based row numbers, the same numbers remove accepts. JSON takes
// four of the texts from IePluginRowTexts (indices 0, 1, 2 and 4); the text form shows AuxText and
// KeyPath.
int IePluginsList(const CliArgs& args, const app::ProblemRecords& list, CliIo& io) {
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("plugins").BeginArray();
    int row = 0;
    for (const auto& item : list) {
      const auto texts = utilities::IePluginRowTexts(item.Content);
      json.BeginObject().Key("row").Number(static_cast<int64_t>(++row));
      json.Key("name").String(texts[0]).Key("entry").String(texts[1]);
      json.Key("target").String(texts[2]).Key("action").String(texts[4]).EndObject();
    }
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  // An empty list still writes a line in text form, so the user sees that the command ran.
  if (list.Count() == 0) io.out << "No Internet Explorer add-ons are registered.\n";
  int row = 0;
  for (const auto& item : list)
    io.out << ++row << " | " << ShownText(item.Content.AuxText) << " | "
           << ShownText(item.Content.KeyPath) << "\n";
  return kExitOk;
}

// Lists IE Plugins backups with 1-based row numbers, which restore and delete-backup accept.
int IeBackupsList(const CliArgs& args, const std::vector<utilities::IeBackupRow>& rows, CliIo& io) {
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("backups").BeginArray();
    for (size_t i = 0; i < rows.size(); ++i)
      json.BeginObject()
          .Key("row")
          .Number(static_cast<int64_t>(i + 1))
          .Key("time")
          .String(rows[i].time_text)
          .Key("file")
          .String(rows[i].file)
          .EndObject();
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  if (rows.empty()) io.out << "There are no IE Plugins backups.\n";
  for (size_t i = 0; i < rows.size(); ++i)
    io.out << i + 1 << " | " << rows[i].time_text << " | " << ShownText(rows[i].file) << "\n";
  return kExitOk;
}

// Fetches the ActiveX code list if needed, loads it and pairs its entries with their state in the
// registry. The ok out-parameter is the only signal of success, because an empty row list can also
// be a valid result. Any download or read failure is reported, and an empty list is returned.
std::vector<utilities::ActiveXRow> ActiveXRowsOf(MachineHandle& handle, CliIo& io, bool& ok) {
  platform::Machine& m = handle.machine();
  ok = false;
  const auto download = utilities::EnsureCodeList(m, handle.http(), app::AppConfig{});
  if (!download.ok) {
    io.err << "corvane-cli: " << utilities::kDownloadFailedText << " (" << download.error << ")\n";
    return {};
  }
  const auto list = utilities::LoadCodeList(m);
  if (!list.read) {
    io.err << "corvane-cli: " << list.error << "\n";
    return {};
  }
  // Lines without a class id are dropped, not fatal; the user only gets a note with their count.
  if (list.skipped)
    io.err << "corvane-cli: note: " << list.skipped
           << " lines of the list name no class id and were skipped\n";
  ok = true;
  return utilities::ActiveXRows(m.registry, list.entries);
}

}  // namespace

// Reads operands[0] without a size check, so the caller must supply a subcommand.
int RunIePlugins(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string& sub = args.operands[0];
  if (sub == "list") {
    if (!NoMoreOperands(args, io)) return kExitError;
    return IePluginsList(args, utilities::LoadIePlugins(m.registry, {}), io);
  }
  if (sub == "backups") {
    if (!NoMoreOperands(args, io)) return kExitError;
    return IeBackupsList(args, utilities::LoadIeBackups(m), io);
  }
  if (sub == "remove") {
    // Reloads the add-on list so that the row numbers match what list would print right now.
    const auto list = utilities::LoadIePlugins(m.registry, {});
    std::vector<size_t> numbers;
    // Row numbers are read from operand 1 onward and checked against the row count before --yes is
    // tested, so bad numbers are reported even without --yes.
    if (!ParseRowNumbers(args, 1, static_cast<size_t>(list.Count()), numbers, io) ||
        !NeedsYes(args, io))
      return kExitError;
    std::vector<app::ProblemRecord> records;
    for (size_t n : numbers) records.push_back(list.Items(static_cast<int>(n)).Content);
    const auto result = utilities::RemoveIePlugins(m, records);
    // When no backup could be written, nothing is reported as removed and the machine is not
    // saved.
    if (!result.backup_written) {
      io.err << "corvane-cli: " << utilities::IeRemoveMessage(result) << "\n";
      return kExitError;
    }
    if (!result.backup_file.empty()) io.out << "Backup: " << result.backup_file << "\n";
    int failed = 0;
    // Each item goes to the output stream on success and to the error stream on failure, and
    // failures are counted for the exit code.
    for (const auto& item : result.items) {
      (item.outcome.succeeded() ? io.out : io.err)
          << ShownText(item.name) << ": " << ShownText(item.outcome.text) << "\n";
      if (!item.outcome.succeeded()) ++failed;
    }
    // The machine is saved even when some items failed, so the removals that did succeed persist;
    // a failed save overrides the exit code with kExitError.
    if (!SaveMachine(handle, io)) return kExitError;
    return failed ? kExitSomeFailed : kExitOk;
  }
  // restore and delete-backup share one backup listing, one number check and one --yes check, and
  // differ only inside the loop.
  if (sub == "restore" || sub == "delete-backup") {
    const auto rows = utilities::LoadIeBackups(m);
    std::vector<size_t> numbers;
    if (!ParseRowNumbers(args, 1, rows.size(), numbers, io) || !NeedsYes(args, io))
      return kExitError;
    int failed = 0;
    for (size_t n : numbers) {
      if (sub == "delete-backup") {
        if (!utilities::DeleteIeBackup(m.files, rows[n].file)) {
          io.err << ShownText(rows[n].file) << ": " << utilities::kRemoveBackupFailedText << "\n";
          ++failed;
        }
        // The delete path skips the restore code below.
        continue;
      }
      // Restores by importing the backup file into the machine's registry through
      // RegistryImporter.
      const auto restored =
          utilities::RestoreIeBackup(m.files, rows[n].file, utilities::RegistryImporter(m));
      (restored.ok ? io.out : io.err)
          << ShownText(rows[n].file) << ": " << restored.message << "\n";
      if (!restored.ok) ++failed;
    }
    if (!SaveMachine(handle, io)) return kExitError;
    return failed ? kExitSomeFailed : kExitOk;
  }
  io.err << "corvane-cli: unknown ie-plugins command " << QuotedName(sub)
         << " (use list, remove, backups, restore or delete-backup)\n";
  return kExitError;
}

int RunActiveX(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  const std::string& sub = args.operands[0];
  // The subcommand is checked before ActiveXRowsOf, so an unknown word never triggers a download
  // of the code list.
  if (sub != "list" && sub != "lock" && sub != "unlock") {
    io.err << "corvane-cli: unknown activex command " << QuotedName(sub)
           << " (use list, lock or unlock)\n";
    return kExitError;
  }
  if (sub == "list" && !NoMoreOperands(args, io)) return kExitError;
  bool ok = false;
  // Failures have already been printed by ActiveXRowsOf; this only maps them to the exit code.
  auto rows = ActiveXRowsOf(handle, io, ok);
  if (!ok) return kExitError;
  if (sub == "list") {
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("controls").BeginArray();
      for (size_t i = 0; i < rows.size(); ++i)
        json.BeginObject()
            .Key("row")
            .Number(static_cast<int64_t>(i + 1))
            .Key("name")
            .String(rows[i].entry.name)
            .Key("clsid")
            .String(rows[i].entry.class_id)
            .Key("status")
            .String(utilities::StatusText(rows[i]))
            .EndObject();
      // The "unblocked" count is written after the controls array, as a sibling member of the
      // top-level object.
      json.EndArray()
          .Key("unblocked")
          .Number(static_cast<int64_t>(utilities::UnblockedCount(rows)));
      json.EndObject();
      io.out << json.text() << "\n";
      return kExitOk;
    }
    for (size_t i = 0; i < rows.size(); ++i)
      io.out << i + 1 << " | " << utilities::StatusText(rows[i]) << " | "
             << ShownText(rows[i].entry.name) << " | " << ShownText(rows[i].entry.class_id) << "\n";
    // An extra warning line is printed only when ActiveXWarning returns text for these rows.
    if (const std::string warning = utilities::ActiveXWarning(rows); !warning.empty())
      io.out << warning << "\n";
    return kExitOk;
  }
  std::vector<size_t> numbers;
  if (!ParseRowNumbers(args, 1, rows.size(), numbers, io) || !NeedsYes(args, io)) return kExitError;
  // Only the named rows change; the others keep whatever they have.
  std::vector<utilities::ActiveXRow> chosen;
  for (size_t n : numbers) {
    // Copies of the named rows are marked checked, so ApplyKillBits gets only them.
    chosen.push_back(rows[n]);
    chosen.back().checked = true;
  }
  const bool lock = sub == "lock";
  const auto result = utilities::ApplyKillBits(handle.machine(), chosen, lock);
  // No kill bits are reported as applied when the backup failed; the machine is not saved.
  if (!result.backup_ok) {
    io.err << "corvane-cli: " << utilities::ActiveXApplyMessage(result, lock) << "\n";
    return kExitError;
  }
  if (!result.backup_file.empty()) io.out << "Backup: " << result.backup_file << "\n";
  for (const auto& row : chosen)
    io.out << utilities::StatusText(row) << " | " << ShownText(row.entry.class_id) << "\n";
  (result.failures.empty() ? io.out : io.err)
      << utilities::ActiveXApplyMessage(result, lock) << "\n";
  if (!SaveMachine(handle, io)) return kExitError;
  return result.failures.empty() ? kExitOk : kExitSomeFailed;
}

int RunRegisterActiveX(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string& sub = args.operands[0];
  if (sub != "list" && sub != "run") {
    io.err << "corvane-cli: unknown register-activex command " << QuotedName(sub)
           << " (use list or run)\n";
    return kExitError;
  }
  // The file list comes from the system directory and is built before the subcommand branches, so
  // list and run see the same rows.
  auto rows = utilities::ListRegistrationFiles(m.files, m.system.SystemDirectory());
  if (sub == "list") {
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("files").BeginArray();
      for (const auto& row : rows) json.String(row.path);
      json.EndArray().EndObject();
      io.out << json.text() << "\n";
      return kExitOk;
    }
    for (const auto& row : rows) io.out << ShownText(row.path) << "\n";
    return kExitOk;
  }
  // run starts the registration tool as a real process, so it is refused when the CLI is pointed
  // at another machine directory or a Wine prefix.
  if (args.machine_dir || args.wine_prefix) {
    io.err << "corvane-cli: register-activex run refused: the registration tool runs only on "
              "this PC\n";
    return kExitError;
  }
  if (!NeedsYes(args, io)) return kExitError;
  const utilities::RegisterOptions options{.tool = utilities::DefaultRegistrationTool(m.system)};
  // Captures rows by reference and reads the row when RunRegistrations reports it done, so the
  // printed status is the one in place at that moment.
  const utilities::RegisterHooks hooks{.row_done = [&](size_t i) {
    io.out << rows[i].status << " | " << ShownText(rows[i].path) << "\n";
  }};
  const auto summary = utilities::RunRegistrations(m.processes, rows, options, hooks);
  io.out << utilities::RegisterSummaryMessage(summary) << "\n";
  // Any failed registration gives kExitSomeFailed; the summary line is printed either way.
  return summary.failed() == 0 ? kExitOk : kExitSomeFailed;
}

}  // namespace corvane::headless
