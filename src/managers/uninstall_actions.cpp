/*
 * Turns an uninstall record into the actions the installed-programs window offers. It can start
 * the record's uninstaller, tell whether the uninstaller's program file is there, word the
 * question shown when it is not, and delete the record's registry key after backing it up.
 * Starting and checking both build their command through UninstallCommand, so the file checked is
 * the one that would be started.
 */
#include "managers/uninstall_actions.h"

#include "changes/backup_run.h"
#include "changes/perform_change.h"

namespace corvane::managers {

changes::ChangeOutcome StartUninstaller(platform::Machine& machine, const UninstallRecord& record) {
  const platform::PathEnv env = platform::PathEnv::For(machine, {});
  // With wait false the outcome only reports whether the command was started, not how the
  // uninstall ended.
  changes::ChangeStep step{.kind = changes::ChangeKind::RunCommand,
                           .name = record.DisplayName,
                           .command = UninstallCommand(env, machine.system, record),
                           .show = platform::ShowWindow::Normal,
                           .wait = false};
  return changes::PerformChange(machine, step);
}

std::string MissingUninstaller(platform::Machine& machine, const UninstallRecord& record) {
  const platform::PathEnv env = platform::PathEnv::For(machine, {});
  const std::string command = UninstallCommand(env, machine.system, record);
  // A non-empty answer marks the uninstaller as missing, so an empty command still gives text: the
  // raw uninstall string, or a placeholder when that is empty too.
  if (command.empty())
    return record.UninstallString.empty() ? "no uninstall command" : record.UninstallString;
  // A command run whole (Windows Installer, rundll32, a vendor's own) starts
  // a system tool that is there.
  if (command.front() != '"' || command.size() < 2 || command.back() != '"') return {};
  // Drops the first and last characters, the two quotes.
  const std::string program = command.substr(1, command.size() - 2);
  return machine.files.FileExists(program) ? std::string() : program;
}

std::string MissingUninstallerQuestion(const UninstallRecord& record, std::string_view missing) {
  return "The uninstaller of \"" + record.DisplayName + "\" is missing (" + std::string(missing) +
         "), so the program cannot be uninstalled from here.\r\rRemove its entry from the list "
         "of installed programs instead? Its registration is backed up first and can be put "
         "back from Registry Backup.";
}

RemoveProgramResult RemoveProgramRegistration(platform::Machine& machine,
                                              const UninstallRecord& record) {
  RemoveProgramResult result;
  const changes::ChangeStep step{.kind = changes::ChangeKind::DeleteKeyTree,
                                 .name = record.DisplayName,
                                 .root = record.source.root,
                                 .path = record.KeyPath,
                                 .view = UninstallView(machine.system)};
  // The step is only used past this check; without a subkey name there is no key of the program's
  // own to delete.
  if (record.SubkeyName.empty()) {
    result.error = "the program names no key of its own";
    return result;
  }

  const std::vector<changes::ChangeStep> steps{step};
  const changes::BackedUpRun run = changes::PerformWithBackup(
      machine, changes::RepairBackupOptions(changes::kUninstallBackupPrefix), steps);
  if (!run.backup_ok()) {
    result.error = run.backup.error;
    return result;
  }
  result.backup = run.backup.file;
  const changes::ChangeOutcome& outcome = run.outcomes.front();
  result.removed = outcome.result == changes::ChangeResult::Done;
  // Nothing to save means nothing was there to delete either.
  if (result.backup.empty() && !result.removed)
    result.error = "the registration is gone already";
  else if (!result.removed)
    result.error = outcome.text;
  return result;
}

}  // namespace corvane::managers
