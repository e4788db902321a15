/*
 * Implements the "backups" and "restore-points" commands, both of which pick their subcommand from
 * the first operand, so at least that operand must be present. Backups are loaded as a list first.
 * From there the command prints the list as text or JSON, writes a new full backup, or restores or
 * removes one listed entry after the --yes check. Restore points go through the handle's
 * RestorePoints object, and the command ends with an error when the handle has none. A successful
 * create, restore or remove is then saved through SaveRestorePoints. Results map onto kExitOk,
 * kExitSomeFailed or kExitError.
 */
#include "app/shared_functions.h"
#include "backup/backup_actions.h"
#include "backup/backup_files.h"
#include "backup/restore_point_model.h"
#include "core/text.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "headless/terminal_progress.h"

namespace corvane::headless {
namespace {

// Handed to backup::RowDateText as the formatter for a row's date.
std::string IsoText(const core::DateTime& t) {
  return t.ToIsoText();
}

// The JSON form gives the raw Size in bytes, while the text form prints the ready-made SizeText.
int ListBackups(const CliArgs& args, const std::vector<backup::TBackupData>& list, CliIo& io) {
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("backups").BeginArray();
    for (const auto& b : list) {
      json.BeginObject().Key("file").String(b.FilePath).Key("folder").String(b.Folder);
      json.Key("type").String(b.TypeText).Key("created").String(b.Created.ToIsoText());
      json.Key("size").Number(static_cast<int64_t>(b.Size)).Key("restored");
      // The key "restored" always gets a value: the restore time when WasRestored is set,
      // otherwise JSON null.
      b.WasRestored ? json.String(b.Restored.ToIsoText()) : json.Null();
      json.EndObject();
    }
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  // With an empty list only this line is printed, because the loop below does nothing.
  if (list.empty()) io.out << "There are no registry backups.\n";
  for (const auto& b : list) {
    io.out << ShownText(b.FilePath) << " | " << b.TypeText << " | " << b.Created.ToIsoText()
           << " | " << b.SizeText;
    if (b.WasRestored) io.out << " | already restored " << b.Restored.ToIsoText();
    io.out << "\n";
  }
  return kExitOk;
}

// Only a listed backup may be restored or removed: FILE is its full path or
// its file name.
const backup::TBackupData* FindBackup(const std::vector<backup::TBackupData>& list,
                                      const std::string& file) {
  // An exact match of the whole path is tried first, so a full path always selects its own entry
  // even when another backup has the same file name.
  for (const auto& b : list)
    if (core::SameText(b.FilePath, file)) return &b;
  // Matching by file name alone must be unique. Two backups named "a.reg" in different folders
  // return nullptr, and the caller reports the name as not one of the backups.
  const backup::TBackupData* found = nullptr;
  for (const auto& b : list) {
    if (!core::SameText(platform::ExtractFileName(b.FilePath), file)) continue;
    if (found) return nullptr;  // the same name in both folders: the path must say which
    found = &b;
  }
  return found;
}

}  // namespace

// Apart from "list" and "create", every subcommand needs a listed backup in operands[1]. Any
// subcommand other than "restore" falls through to removal.
int RunBackups(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string& sub = args.operands[0];
  // The list is loaded even for "create", which does not use it.
  const auto list = backup::LoadBackupList(m);
  if (sub == "list") return ListBackups(args, list, io);

  if (sub == "create") {
    TerminalProgress progress(io.err, io.progress_line);
    const auto result = backup::MakeFullBackup(m, progress);
    // The progress line is cleared before any result is written, so the two never share a terminal
    // line.
    progress.Clear();
    if (!result.ok()) {
      io.err << "corvane-cli: " << backup::kBackupFailedText << " " << result.file << ": "
             << result.error << "\n";
      return kExitError;
    }
    io.out << "Full backup written: " << result.file << " (" << result.keys << " keys, "
           << app::FormatSize(result.size) << ")\n";
    return kExitOk;
  }

  // The backup is looked up before the --yes check, so an unknown FILE is reported even without
  // --yes.
  const backup::TBackupData* entry = FindBackup(list, args.operands[1]);
  if (!entry) {
    io.err << "corvane-cli: " << QuotedName(args.operands[1])
           << " is not one of the backups (see 'backups list')\n";
    return kExitError;
  }
  if (!NeedsYes(args, io)) return kExitError;

  if (sub == "restore") {
    TerminalProgress progress(io.err, io.progress_line);
    const auto outcome = backup::RestoreBackup(m, entry->FilePath, progress);
    progress.Clear();
    // The machine is saved whenever the import read the file, even when the restore then failed,
    // so keys already written are kept.
    if (outcome.import.read) {
      // When saving fails, the restore's own message is not printed.
      if (!SaveMachine(handle, io)) return kExitError;
    }
    (outcome.ok ? io.out : io.err) << outcome.message << "\n";
    if (outcome.ok) return kExitOk;
    // A failure after the file was read counts as a partial result (kExitSomeFailed). A failure
    // before reading is a plain error.
    return outcome.import.read ? kExitSomeFailed : kExitError;
  }

  // remove
  switch (backup::RemoveBackup(m.files, entry->FilePath)) {
    case backup::RemoveOutcome::Removed:
      io.out << "Removed " << ShownText(entry->FilePath) << ".\n";
      return kExitOk;
    // A backup that has already disappeared still counts as success.
    case backup::RemoveOutcome::Missing:
      io.out << ShownText(entry->FilePath) << " is gone already.\n";
      return kExitOk;
    case backup::RemoveOutcome::Failed:
      break;
  }
  // Failed lands here, and so does any outcome the switch does not name.
  io.err << "corvane-cli: " << backup::kRemoveFailedText << "\n";
  return kExitError;
}

int RunRestorePoints(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  // This is null when the machine handle offers no restore points.
  platform::RestorePoints* points = handle.restore_points();
  if (!points) {
    io.err << "corvane-cli: " << backup::kNotAvailableText << "\n";
    return kExitError;
  }
  const std::string& sub = args.operands[0];
  if (sub == "list") {
    std::vector<backup::RestorePointRow> rows;
    const auto status = backup::LoadRestorePointRows(*points, m.clock, rows);
    if (!status.ok()) {
      // kErrorNotSupported gets the same wording as a missing RestorePoints object. Any other code
      // is shown as a number, for example "(error 5)".
      io.err << "corvane-cli: "
             << (status.error == platform::kErrorNotSupported
                     ? std::string(backup::kNotAvailableText)
                     : "the restore points could not be read (error " +
                           std::to_string(status.error) + ")")
             << "\n";
      return kExitError;
    }
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("restore_points").BeginArray();
      for (const auto& r : rows) {
        json.BeginObject().Key("description").String(r.description).Key("created");
        // created is optional: it becomes JSON null when missing, while the raw creation_text is
        // always written beside it.
        r.created ? json.String(r.created->ToIsoText()) : json.Null();
        json.Key("creation_time").String(r.creation_text);
        json.Key("sequence_number").String(r.sequence_number).EndObject();
      }
      json.EndArray().EndObject();
      io.out << json.text() << "\n";
      return kExitOk;
    }
    if (rows.empty()) io.out << "There are no restore points.\n";
    for (const auto& r : rows)
      io.out << r.sequence_number << " | " << backup::RowDateText(r, IsoText) << " | "
             << ShownText(r.description) << "\n";
    return kExitOk;
  }

  // "create" needs no --yes, but restoring and removing do. Every subcommand other than list,
  // create and restore is treated as removal.
  backup::RestorePointOutcome outcome;
  if (sub == "create") {
    outcome = backup::CreateRestorePoint(*points, args.operands[1]);
  } else {
    if (!NeedsYes(args, io)) return kExitError;
    outcome = sub == "restore"
                  ? backup::RestoreToPoint(*points, args.operands[1])
                  : backup::RemoveRestorePoint(*points, m.system.Version(), args.operands[1]);
  }
  // Restore points are saved only after a successful action. A failed save turns the whole command
  // into an error even though the action itself succeeded.
  if (outcome.ok) {
    if (auto saved = handle.SaveRestorePoints(); !saved.ok()) {
      io.err << "corvane-cli: the restore points could not be saved\n";
      return kExitError;
    }
  }
  if (!outcome.ok) {
    io.err << "corvane-cli: " << outcome.message << "\n";
    return kExitError;
  }
  // The restore takes effect at the next start of Windows; the CLI never reboots.
  io.out << (sub == "restore" ? std::string("System was successfully restored. Restart Windows to "
                                            "complete it.")
                              : outcome.message)
         << "\n";
  return kExitOk;
}

}  // namespace corvane::headless
