/*
 * Carries out the optimize verb: listing the optimisation models, showing the changes a model
 * would make, applying a model, and listing, restoring or deleting the optimizer's backups.
 * RunOptimize dispatches on the first operand. The models, plan and backups branches only read and
 * print, either as JSON or as pipe-separated lines. Apply, restore and delete need --yes. Restore
 * and delete first match the second operand against the listed backups. Apply and restore share
 * Report, which prints each failure and the final message and then saves the machine.
 */
#include "core/text.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "optimizer/optimize_backup.h"
#include "optimizer/optimize_models.h"
#include "optimizer/optimizer_run.h"

namespace corvane::headless {
namespace {

using optimizer::RunReport;

// Returns the model's index, or a negative value after listing the known short names on the error
// stream. Callers treat any value below zero as a refusal. args.model is dereferenced unchecked,
// so it must be set for every verb that calls this.
int FindModelArg(const CliArgs& args, CliIo& io) {
  const int model = optimizer::FindModel(*args.model);
  if (model < 0) {
    io.err << "corvane-cli: " << QuotedName(*args.model) << " is no optimisation model (use";
    for (std::string_view name : optimizer::ModelShortNames()) io.err << " " << name;
    io.err << ")\n";
  }
  return model;
}

// The listed backup a name or a path stands for; "" when none. Only the
// optimizer's own backups are restored or deleted.
std::string ListedBackup(platform::Machine& m, const std::string& name) {
  // The first row whose name or path matches under core::SameText wins. The row's path is
  // returned, so a bare backup name still yields the full file.
  for (const auto& row : optimizer::ListBackups(m))
    if (core::SameText(row.name, name) || core::SameText(row.path, name)) return row.path;
  return {};
}

// Failures are listed before the summary so that the message ends the output. The machine is saved
// even when some changes failed, and a failed save turns the exit into kExitError.
int Report(const RunReport& report, const std::string& message, MachineHandle& handle, CliIo& io) {
  for (const auto& failed : report.failed)
    io.err << ShownText(failed.name) << ": " << ShownText(failed.text) << "\n";
  (report.ok() ? io.out : io.err) << core::ReplaceAll(message, "\r", "\n") << "\n";
  if (!SaveMachine(handle, io)) return kExitError;
  return report.ok() ? kExitOk : kExitSomeFailed;
}

int Models(const CliArgs& args, platform::Machine& m, CliIo& io) {
  const platform::WindowsVersion version = m.system.Version();
  // Captions and descriptions depend on the Windows version; short names do not. All three lists
  // are indexed by the same model number, from 0 to kModelCount - 1.
  const auto captions = optimizer::ModelCaptions(version);
  const auto names = optimizer::ModelShortNames();
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("models").BeginArray();
    for (int i = 0; i < optimizer::kModelCount; ++i)
      json.BeginObject()
          .Key("name")
          .String(names[i])
          .Key("caption")
          .String(captions[i])
          .Key("description")
          .String(optimizer::ModelDescription(i, version))
          .EndObject();
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  for (int i = 0; i < optimizer::kModelCount; ++i)
    io.out << names[i] << " | " << captions[i] << " | " << optimizer::ModelDescription(i, version)
           << "\n";
  return kExitOk;
}

int Plan(const CliArgs& args, platform::Machine& m, CliIo& io) {
  const int model = FindModelArg(args, io);
  if (model < 0) return kExitError;
  // The plan is computed for the model and the system's major version without changing anything.
  // Each row holds a kind, a name, an item, and the value now and then.
  const auto plan =
      optimizer::PlanChoice(m, optimizer::ModelChoice(model, m.system.Version().major));
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("model").String(optimizer::ModelShortNames()[model]);
    json.Key("changes").BeginArray();
    for (const auto& c : plan)
      json.BeginObject()
          .Key("kind")
          .String(c.kind)
          .Key("name")
          .String(c.name)
          .Key("item")
          .String(c.item)
          .Key("now")
          .String(c.now)
          .Key("then")
          .String(c.then)
          .EndObject();
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  // Lines read as kind | name | item | now -> then. Every field except kind passes through
  // ShownText.
  for (const auto& c : plan)
    io.out << c.kind << " | " << ShownText(c.name) << " | " << ShownText(c.item) << " | "
           << ShownText(c.now) << " -> " << ShownText(c.then) << "\n";
  return kExitOk;
}

int Backups(const CliArgs& args, platform::Machine& m, CliIo& io) {
  const auto rows = optimizer::ListBackups(m);
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("backups").BeginArray();
    for (const auto& row : rows)
      json.BeginObject().Key("name").String(row.name).Key("path").String(row.path).EndObject();
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  // An empty list still exits with kExitOk. The JSON form shows it as an empty backups array.
  if (rows.empty()) io.out << "There is no optimizer backup.\n";
  for (const auto& row : rows)
    io.out << ShownText(row.name) << " | " << ShownText(row.path) << "\n";
  return kExitOk;
}

}  // namespace

int RunOptimize(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string& sub = args.operands[0];
  if (sub == "models") return Models(args, m, io);
  if (sub == "plan") return Plan(args, m, io);
  if (sub == "backups") return Backups(args, m, io);
  if (sub == "apply") {
    const int model = FindModelArg(args, io);
    // The model name is checked before --yes, so a wrong name is reported even without --yes. Both
    // refusals exit with kExitError.
    if (model < 0 || !NeedsYes(args, io)) return kExitError;
    const RunReport report =
        optimizer::Optimize(m, optimizer::ModelChoice(model, m.system.Version().major));
    // The backup path is printed before the report, so it shows even when some changes failed.
    if (!report.backup_file.empty()) io.out << "Backup written: " << report.backup_file << "\n";
    return Report(report, optimizer::OptimizeMessage(report, true), handle, io);
  }
  // Every remaining subcommand needs a backup named by the second operand. An unlisted name is
  // refused before --yes is even looked at.
  const std::string file = ListedBackup(m, args.operands[1]);
  if (file.empty()) {
    io.err << "corvane-cli: " << QuotedName(args.operands[1])
           << " is not one of the optimizer's backups (see optimize backups)\n";
    return kExitError;
  }
  if (!NeedsYes(args, io)) return kExitError;
  // Restore gets handle.Save as a callback so it can save during its own run. Report then saves
  // once more at the end.
  if (sub == "restore") {
    // A machine folder's registry is saved before the used records go.
    const RunReport report =
        optimizer::RestoreBackup(m, file, nullptr, [&handle] { return handle.Save(); });
    return Report(report, optimizer::RestoreMessage(report), handle, io);
  }
  // Any subcommand not matched above ends here and deletes the backup. A failed deletion exits
  // with kExitSomeFailed rather than kExitError.
  const auto deleted = optimizer::DeleteBackup(m, file);
  if (!deleted.succeeded()) {
    io.err << file << ": not deleted: " << deleted.text << "\n";
    return kExitSomeFailed;
  }
  io.out << "Deletion Completed\n";
  return kExitOk;
}

}  // namespace corvane::headless
