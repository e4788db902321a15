#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "platform/sim/sim_registry.h"

namespace corvane::platform::sim {

// Where a hive file of a machine folder is mounted.
struct HiveMount {
  RootKey root = RootKey::LocalMachine;  // LocalMachine or Users
  std::string path;                      // below the root, never empty
  std::string file;                      // as machine.ini names it, relative to the folder
};

// Reads the [Hives] section of machine.ini:
//   HKLM\SOFTWARE=hives/SOFTWARE
//   HKLM\SYSTEM=hives/SYSTEM
//   HKU\.DEFAULT=hives/DEFAULT
//   HKU\S-1-5-21-...-1001=hives/NTUSER.DAT       (HKCU=... means the same for the user's SID)
//   HKU\S-1-5-21-...-1001_Classes=hives/UsrClass.dat
// A classes hive (a key of HKEY_USERS ending in "_Classes") is mounted a
// second time at that user's Software\Classes, where Windows links it, so
// that HKEY_CLASSES_ROOT shows it. False with a message for a place that is
// not a hive's (a root itself, HKEY_CLASSES_ROOT, a second hive at one place).
bool ReadHiveTable(const formats::IniFile& ini, const std::string& user_sid,
                   std::vector<HiveMount>& mounts, std::string& error);

// Mounts the hives, in table order, over what the folder's .reg files made.
// A SYSTEM hive without CurrentControlSet gets it as a link to the control
// set its Select key names, as Windows presents it. Stops at the first hive
// that is refused; error names its file.
bool MountHives(SimRegistry& registry, const std::filesystem::path& folder,
                const std::vector<HiveMount>& mounts, std::string& error);

// "HKEY_LOCAL_MACHINE\SOFTWARE" for messages.
std::string MountPlaceText(const HiveMount& mount);

}  // namespace corvane::platform::sim
