#include "managers/uninstall_actions.h"

#include "changes/capture.h"
#include "changes/outcome_text.h"
#include "changes/perform_change.h"
#include "formats/reg_file.h"
#include "regclean/program_files.h"
#include "regclean/repair_backup.h"

namespace corvane::managers {

changes::ChangeOutcome StartUninstaller(platform::Machine& machine,
                                        const TUninstallRecord& record) {
  const regclean::PathEnv env = regclean::PathEnv::For(machine, {});
  changes::ChangeStep step{.kind = changes::ChangeKind::RunCommand,
                           .name = record.DisplayName,
                           .command = UninstallCommand(env, machine.system, record),
                           .show = platform::ShowWindow::Normal,
                           .wait = false};
  return changes::PerformChange(machine, step);
}

RemoveProgramResult RemoveProgramRegistration(platform::Machine& machine,
                                              const TUninstallRecord& record) {
  RemoveProgramResult result;
  const changes::ChangeStep step{.kind = changes::ChangeKind::DeleteKeyTree,
                                 .name = record.DisplayName,
                                 .root = record.source.root,
                                 .path = record.KeyPath,
                                 .view = UninstallView(machine.system)};
  if (record.SubkeyName.empty()) {
    result.error = "the program names no key of its own";
    return result;
  }

  std::vector<formats::RegFileKey> keys;
  if (!changes::CollectRemovedData(machine.registry, step, keys, result.error)) return result;
  if (keys.empty()) {
    result.error = "the registration is gone already";
    return result;
  }
  std::vector<uint8_t> bytes;
  if (!regclean::RegFileBytes(machine.system, keys, bytes, result.error)) return result;

  const auto backup = regclean::WriteBackupFile(machine, "Uninstall_", bytes);
  if (!backup.ok) {
    result.error = backup.error;
    return result;
  }
  result.backup = backup.file;

  const auto outcome = changes::PerformChange(machine, step);
  result.removed = outcome.result == changes::ChangeResult::Done;
  if (!result.removed) result.error = outcome.text;
  return result;
}

}  // namespace corvane::managers
