#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace corvane::platform::sim {

// One key of a hive file with its values in the order the hive lists them.
struct HiveKey {
  std::string path;  // below the hive's root key; "" is the root itself
  std::vector<std::pair<std::string, RawValue>> values;
};

// Real registry hive files (the "regf" format of SOFTWARE, SYSTEM,
// NTUSER.DAT, UsrClass.dat ...) are read through libhivex, which only the
// native build links. Elsewhere every read fails with a message saying so.
bool HiveFilesSupported();

// Reads every key and value of a hive. A file that is not a hive, is
// truncated or damaged (a key or value that cannot be read, keys that loop)
// is refused as a whole: false, keys left empty, and error names the file as
// `shown` and says what is wrong. Hives are opened in hivex's checked mode
// only; a file it would read only with its unsafe mode is refused.
bool ReadHiveFile(const std::filesystem::path& file, const std::string& shown,
                  std::vector<HiveKey>& keys, std::string& error);

// Plants keys read from a hive at root\at: keys are created, values written
// over what is there. False (error naming `shown`) when the registry refuses.
bool PlantHiveKeys(Registry& registry, RootKey root, std::string_view at,
                   const std::vector<HiveKey>& keys, const std::string& shown, std::string& error);

// Reads a hive and plants it at root\at: keys are created, values written
// over what is there. Nothing is planted when the hive is refused.
bool MountHive(Registry& registry, RootKey root, std::string_view at,
               const std::filesystem::path& file, const std::string& shown, std::string& error);

}  // namespace corvane::platform::sim
