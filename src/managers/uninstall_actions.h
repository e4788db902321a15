#pragma once

#include <string>

#include "changes/change_step.h"
#include "managers/uninstall_list.h"
#include "platform/machine.h"

namespace corvane::managers {

// Starts the record's uninstaller, window shown, without waiting.
changes::ChangeOutcome StartUninstaller(platform::Machine& machine, const UninstallRecord& record);

// The uninstaller a record names when it is not there: its program file, or
// the uninstall string itself when it names no program. "" when the
// uninstaller can be started (Windows Installer and rundll32 lines are taken
// as they are).
std::string MissingUninstaller(platform::Machine& machine, const UninstallRecord& record);

// What Uninstall offers when the uninstaller is missing: Remove instead.
std::string MissingUninstallerQuestion(const UninstallRecord& record, std::string_view missing);

struct RemoveProgramResult {
  bool removed = false;  // the registration is gone
  std::string backup;    // the .reg file that puts it back
  std::string error;     // why not
};

// Deletes the program's registration after writing it to
// "RepairBackup\Uninstall_<stamp>.reg" (listed by the Registry Backup window,
// whose restore puts it back). Nothing is deleted when the backup could not
// be written whole.
RemoveProgramResult RemoveProgramRegistration(platform::Machine& machine,
                                              const UninstallRecord& record);

}  // namespace corvane::managers
