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
  formats::RegWriter writer(
      regclean::RegFileVersionFor(machine.system),
      [&bytes](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); });
  formats::WriteRegKeys(writer, keys);
  writer.Finish();

  const std::string folder = regclean::BesideProgram(machine.system, regclean::kRepairBackupFolder);
  if (auto s = regclean::EnsureFolder(machine.files, folder); !s.ok()) {
    result.error = "the folder " + folder + " could not be created (" + changes::ErrorText(s) + ")";
    return result;
  }
  const std::string file = regclean::FreeBackupName(machine.files, folder, "Uninstall_",
                                                    machine.clock.Now().ToFileStamp());
  const auto written = machine.files.WriteFile(file, bytes);
  const auto size = machine.files.FileSize(file);
  if (!written.ok() || !size || *size != bytes.size()) {
    result.error = "the backup file " + file + " could not be written";
    return result;
  }
  result.backup = file;

  const auto outcome = changes::PerformChange(machine, step);
  result.removed = outcome.result == changes::ChangeResult::Done;
  if (!result.removed) result.error = outcome.text;
  return result;
}

}  // namespace corvane::managers
