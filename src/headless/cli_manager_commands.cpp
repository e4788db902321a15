/*
 * Implements the "startup" and "uninstall" commands. StartupManager is handed a callback that
 * saves the machine. Its List rows serve disable, enable and remove, and its RestoreList rows
 * serve restore. Before any change, Prepare readies the backup folder, and Report then prints each
 * outcome and saves the machine. The uninstall list is read and sorted first, so the row numbers
 * refer to the sorted order. Each number then either starts a program's uninstaller or removes its
 * registration.
 */
#include <charconv>

#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "managers/startup_manager.h"
#include "managers/uninstall_actions.h"
#include "managers/uninstall_list.h"

namespace corvane::headless {
namespace {

// JSON rows carry "details" as an object of caption and text pairs, or null when a row has none.
int PrintStartupList(const CliArgs& args, const std::vector<managers::StartupRow>& rows,
                     CliIo& io) {
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("startup").BeginArray();
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      json.BeginObject().Key("row").Number(static_cast<int64_t>(i + 1));
      json.Key("name").String(r.name).Key("path").String(r.path);
      json.Key("status").String(managers::StatusText(r)).Key("type").String(r.type);
      json.Key("location").String(r.location);
      json.Key("details");
      if (r.details) {
        json.BeginObject();
        for (const auto& [caption, text] : managers::DetailRows(*r.details))
          json.Key(caption).String(text);
        json.EndObject();
      } else {
        json.Null();
      }
      json.EndObject();
    }
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  if (rows.empty()) io.out << "Nothing starts with Windows.\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    io.out << i + 1 << " | " << managers::StatusText(r) << " | " << r.type << " | "
           << ShownText(r.name) << " | " << ShownText(r.path);
    // The location is printed only for enabled rows that have one.
    if (!r.location.empty() && r.enabled) io.out << " | " << ShownText(r.location);
    io.out << "\n";
  }
  return kExitOk;
}

int PrintRestoreList(const CliArgs& args, const std::vector<managers::RestoreRow>& rows,
                     CliIo& io) {
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("restore").BeginArray();
    for (size_t i = 0; i < rows.size(); ++i) {
      json.BeginObject().Key("row").Number(static_cast<int64_t>(i + 1));
      json.Key("kind").String(rows[i].is_file ? "file" : "registry");
      json.Key("name").String(rows[i].name).Key("info").String(rows[i].info).EndObject();
    }
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  if (rows.empty()) io.out << "The restore list is empty.\n";
  for (size_t i = 0; i < rows.size(); ++i)
    io.out << i + 1 << " | " << (rows[i].is_file ? "file" : "registry") << " | "
           << ShownText(rows[i].name) << " | " << ShownText(rows[i].info) << "\n";
  return kExitOk;
}

// The machine is saved even when some actions failed. A failed save outranks kExitSomeFailed.
int Report(const std::vector<managers::StartupOutcome>& outcomes, MachineHandle& handle,
           CliIo& io) {
  int failed = 0;
  for (const auto& o : outcomes) {
    (o.done ? io.out : io.err) << ShownText(o.name) << ": " << ShownText(o.text) << "\n";
    if (!o.done) ++failed;
  }
  if (!SaveMachine(handle, io)) return kExitError;
  return failed ? kExitSomeFailed : kExitOk;
}

// The list files the manager could not read; true when there were any.
bool ReportProblems(const managers::StartupManager& manager, CliIo& io) {
  for (const std::string& problem : manager.problems())
    io.err << "corvane-cli: " << problem << "\n";
  return !manager.problems().empty();
}

}  // namespace

int RunStartup(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  // A machine folder's registry is saved before a list line of the old
  // state goes, so a failed save leaves the line.
  managers::StartupManager manager(handle.machine(), [&handle] { return handle.Save(); });
  const std::string& sub = args.operands[0];
  // Only list and restore-list print without changing anything; the four other subcommands take
  // row numbers.
  const bool lists = sub == "list" || sub == "restore-list";
  if (!lists && sub != "disable" && sub != "enable" && sub != "remove" && sub != "restore") {
    io.err << "corvane-cli: unknown startup command " << QuotedName(sub)
           << " (use list, restore-list, disable, enable, remove or restore)\n";
    return kExitError;
  }
  if (lists && args.operands.size() > 1) {
    io.err << "corvane-cli: startup " << sub << " takes no further arguments\n";
    return kExitError;
  }
  if (lists) {
    const int code = sub == "list" ? PrintStartupList(args, manager.List(), io)
                                   : PrintRestoreList(args, manager.RestoreList(), io);
    // Problems reading the list files turn a printed list into kExitSomeFailed.
    return ReportProblems(manager, io) ? kExitSomeFailed : code;
  }

  if (sub == "restore") {
    const auto list = manager.RestoreList();
    std::vector<size_t> numbers;
    // Row numbers are checked before --yes, so a bad number is reported first. They index the same
    // list that the rows are copied from below.
    if (!ParseRowNumbers(args, 1, list.size(), numbers, io) || !NeedsYes(args, io))
      return kExitError;
    // The backup folder is prepared before anything changes. If that fails, nothing is touched.
    if (auto s = manager.Prepare(); !s.ok()) {
      io.err << "corvane-cli: " << manager.backup_folder() << " could not be prepared\n";
      return kExitError;
    }
    std::vector<managers::RestoreRow> rows;
    // A number given twice copies its row twice.
    for (size_t n : numbers) rows.push_back(list[n]);
    return Report(manager.Restore(rows), handle, io);
  }

  const auto list = manager.List();
  std::vector<size_t> numbers;
  if (!ParseRowNumbers(args, 1, list.size(), numbers, io) || !NeedsYes(args, io)) return kExitError;
  if (auto s = manager.Prepare(); !s.ok()) {
    io.err << "corvane-cli: " << manager.backup_folder() << " could not be prepared\n";
    return kExitError;
  }
  std::vector<managers::StartupRow> rows;
  for (size_t n : numbers) rows.push_back(list[n]);
  if (sub == "disable") return Report(manager.Disable(rows), handle, io);
  if (sub == "enable") return Report(manager.Enable(rows), handle, io);
  // After the checks above, the only subcommand left here is "remove".
  return Report(manager.Remove(rows), handle, io);
}

int RunUninstall(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string& sub = args.operands[0];
  if (sub != "list" && sub != "run" && sub != "remove") {
    io.err << "corvane-cli: unknown uninstall command " << QuotedName(sub)
           << " (use list, run or remove)\n";
    return kExitError;
  }
  auto list = managers::ReadUninstallList(m, args.windows_updates);
  managers::UninstallColumn column = managers::UninstallColumn::Name;
  // Any other --sort value keeps sorting by name. The list is ascending unless --descending is
  // given.
  if (args.sort == "date") column = managers::UninstallColumn::Date;
  if (args.sort == "publisher") column = managers::UninstallColumn::Publisher;
  managers::SortUninstallList(list, column, !args.descending);

  if (sub == "list") {
    if (args.operands.size() > 1) {
      io.err << "corvane-cli: uninstall list takes no further arguments\n";
      return kExitError;
    }
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("programs").BeginArray();
      for (size_t i = 0; i < list.size(); ++i) {
        const auto& r = list[i];
        json.BeginObject().Key("row").Number(static_cast<int64_t>(i + 1));
        // These pairs fix the JSON key names and their order for each program.
        const std::pair<const char*, const std::string*> fields[] = {
            {"IconPath", &r.IconPath},
            {"DisplayName", &r.DisplayName},
            {"Version", &r.Version},
            {"HelpLink", &r.HelpLink},
            {"InstallDate", &r.InstallDate},
            {"InstallLocation", &r.InstallLocation},
            {"Publisher", &r.Publisher},
            {"URLInfoAbout", &r.URLInfoAbout},
            {"URLUpdateInfo", &r.URLUpdateInfo},
            {"ModifyPath", &r.ModifyPath},
            {"SubkeyName", &r.SubkeyName},
            {"UninstallString", &r.UninstallString},
            {"KeyPath", &r.KeyPath}};
        for (const auto& [name, value] : fields) json.Key(name).String(*value);
        json.Key("Root").String(core::RootKeyName(r.source.root));
        json.Key("Source").String(r.source.label);
        json.EndObject();
      }
      json.EndArray().EndObject();
      io.out << json.text() << "\n";
      return kExitOk;
    }
    if (list.empty()) io.out << "No programs are registered for removal.\n";
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& r = list[i];
      io.out << i + 1 << " | " << ShownText(r.DisplayName) << " | "
             << ShownText(managers::InstallDateColumn(r)) << " | "
             << (r.Publisher == managers::kNotAvailable ? "" : ShownText(r.Publisher)) << " | "
             << r.source.label << "\n";
    }
    return kExitOk;
  }

  // run and remove take exactly one program number.
  if (args.operands.size() != 2) {
    io.err << "corvane-cli: uninstall " << sub << " needs the program's number\n";
    return kExitError;
  }
  std::vector<size_t> numbers;
  if (!ParseRowNumbers(args, 1, list.size(), numbers, io) || !NeedsYes(args, io)) return kExitError;
  // ParseRowNumbers succeeded on one operand, so numbers holds exactly one index.
  const auto& record = list[numbers[0]];
  if (sub == "run") {
    const auto outcome = managers::StartUninstaller(m, record);
    (outcome.succeeded() ? io.out : io.err)
        << ShownText(record.DisplayName) << ": " << ShownText(outcome.text) << "\n";
    // An uninstaller that could not be started counts as a partial failure, not an error.
    return outcome.succeeded() ? kExitOk : kExitSomeFailed;
  }
  const auto result = managers::RemoveProgramRegistration(m, record);
  // The backup line is printed even when the removal then fails.
  if (!result.backup.empty()) io.out << "Backup written: " << result.backup << "\n";
  if (!result.removed) {
    io.err << ShownText(record.DisplayName) << ": not removed: " << result.error << "\n";
    return kExitSomeFailed;
  }
  // The machine is saved only after the registration was removed.
  if (!SaveMachine(handle, io)) return kExitError;
  io.out << ShownText(record.DisplayName) << ": registration removed\n";
  return kExitOk;
}

}  // namespace corvane::headless
