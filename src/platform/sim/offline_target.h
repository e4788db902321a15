#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/hive_mounts.h"
#include "platform/sim/sim_machine.h"

namespace corvane::platform::sim {

// A machine read from files another system keeps (a machine folder with real
// hive files, a Wine prefix), scanned without that system running.
struct OfflineTarget {
  std::unique_ptr<SimMachine> sim;
  // Why changes must not be made or saved back; "" when they may (a machine
  // folder of .reg files only). Repairs are refused with this text.
  std::string read_only_reason;
  // What the user should know before trusting a scan (e.g. a running wineserver).
  std::vector<std::string> notes;
  std::vector<HiveMount> hives;
};

// LoadMachineFolder, then the hive files of machine.ini [Hives] mounted over
// the registry the .reg files made (see hive_mounts.h). A machine with hives
// is read-only: hive files are never written, and saving would copy their
// keys into registry.reg.
std::unique_ptr<OfflineTarget> LoadOfflineMachineFolder(const std::filesystem::path& dir,
                                                        std::string& error);

// Reads a Wine prefix without starting Wine:
//   system.reg    -> HKEY_LOCAL_MACHINE
//   user.reg      -> HKEY_USERS\<the SID it names> (the current user)
//   userdef.reg   -> HKEY_USERS\.DEFAULT
// Symbolic link keys show their target's tree, as Wine shows them. Drive
// letters come from dosdevices (c: -> ../drive_c ...); a letter whose link
// leaves the prefix (z: -> /, a CD mount) is not mounted, and links inside
// the drives that leave the prefix or loop back (users\<name>\Desktop ->
// $HOME) are denied, so no scan walks the host's files. System facts come
// from the registry (version, Windows folder, user). Always read-only:
// Corvane does not write Wine's registry files.
std::unique_ptr<OfflineTarget> LoadWinePrefix(const std::filesystem::path& dir, std::string& error);

}  // namespace corvane::platform::sim
