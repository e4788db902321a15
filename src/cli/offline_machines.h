#pragma once

#include <memory>
#include <string>

#include "headless/cli_runner.h"

namespace corvane::cli {

// --machine DIR: a machine folder, with the hive files its machine.ini
// mounts; such a machine is read-only (hive files are never written).
std::unique_ptr<headless::MachineHandle> OpenMachineFolder(const std::string& dir,
                                                           std::string& error);

// --wine-prefix DIR: a Wine prefix read from its registry files, read-only.
std::unique_ptr<headless::MachineHandle> OpenWinePrefix(const std::string& dir, std::string& error);

// Holds a machine folder for a run that writes it (see FolderLocker).
std::shared_ptr<void> LockMachineFolder(const std::string& dir, std::string& error);

}  // namespace corvane::cli
