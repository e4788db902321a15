#include "platform/sim/offline_target.h"

#include <system_error>

#include "platform/sim/host_file_reader.h"
#include "platform/sim/name_fold.h"

namespace corvane::platform::sim {
namespace {

// Any subkey but the classes, which the merged classes root makes on demand.
bool HasSubkeysBesidesClasses(RegKey* key) {
  bool found = false;
  if (key)
    key->ForEachSubkey([&](std::string_view name) {
      found = !FoldEquals(name, "Classes");
      return !found;
    });
  return found;
}

// Whether HKEY_USERS\<sid> holds more than the link to the user's classes
// hive, which mounting that hive alone makes.
bool UserKeyHasOwnKeys(Registry& reg, const std::string& sid) {
  auto user = reg.OpenRead(RootKey::Users, sid);
  if (!user) return false;
  if (!user->ValueNames().empty()) return true;
  bool found = false;
  user->ForEachSubkey([&](std::string_view name) {
    found = !FoldEquals(name, "Software");
    return !found;
  });
  if (found) return true;
  auto software = user->OpenSubkeyNoLink("Software");
  if (!software) return false;
  if (!software->ValueNames().empty()) return true;
  software->ForEachSubkey([&](std::string_view name) {
    found = !FoldEquals(name, "Classes") || software->OpenSubkeyNoLink(name) != nullptr;
    return !found;
  });
  return found;
}

// A machine put together from some hives may lack a root the checks compare
// against; their findings there are not to be trusted, and the user is told.
void AddMissingRootNotes(OfflineTarget& target) {
  Registry& reg = target.sim->registry();
  if (!HasSubkeysBesidesClasses(reg.OpenRead(RootKey::LocalMachine, "SOFTWARE").get()))
    target.notes.push_back(
        "HKEY_LOCAL_MACHINE\\SOFTWARE is not part of this machine (no SOFTWARE hive): checks "
        "that compare against it may report entries that are fine");
  const std::string sid = target.sim->system().UserSid();
  if (!UserKeyHasOwnKeys(reg, sid))
    target.notes.push_back("the user's key HKEY_USERS\\" + sid +
                           " is not part of this machine (no NTUSER.DAT): the user's sections "
                           "find nothing");
}

// One line for all the fixed drives the folder does not hold: without it a
// scan that reports nothing on C: reads as a clean C:.
void AddUnavailableDrivesNote(OfflineTarget& target) {
  const std::vector<char>& letters = target.sim->unavailable_drives();
  if (letters.empty()) return;
  std::string names;
  for (char letter : letters) names += (names.empty() ? "" : ", ") + std::string{letter, ':'};
  if (letters.size() == 1)
    target.notes.push_back("drive " + names + " is not part of this machine folder (no drives/" +
                           std::string(1, letters.front()) +
                           " folder): files on it are not checked");
  else
    target.notes.push_back("drives " + names +
                           " are not part of this machine folder (no folders for them in "
                           "drives/): files on them are not checked");
}

}  // namespace

std::unique_ptr<OfflineTarget> LoadOfflineMachineFolder(const std::filesystem::path& dir,
                                                        std::string& error) {
  auto target = std::make_unique<OfflineTarget>();
  target->sim = LoadMachineFolder(dir, error);
  if (!target->sim) return nullptr;
  AddUnavailableDrivesNote(*target);

  std::error_code ec;
  const auto ini_path = dir / "machine.ini";
  if (!std::filesystem::exists(ini_path, ec)) return target;
  Status status;
  const auto bytes = ReadRegularHostFile(ini_path, kReadLimitDefault, status);
  if (!bytes) {
    error = "machine.ini: " + ReadFailureText(status, kReadLimitDefault);
    return nullptr;
  }
  const auto ini = formats::IniFile::Parse(*bytes);
  if (!ReadHiveTable(ini, target->sim->system().UserSid(), target->hives, error)) return nullptr;
  if (target->hives.empty()) return target;
  if (!MountHives(target->sim->registry(), dir, target->hives, error)) return nullptr;

  AddMissingRootNotes(*target);

  const HiveMount& first = target->hives.front();
  target->read_only_reason =
      MountPlaceText(first) + " is read from the hive file " + first.file +
      (target->hives.size() > 1 ? " (and other keys from other hives)" : "") +
      "; Corvane does not write hive files, so this machine is not changed";
  return target;
}

}  // namespace corvane::platform::sim
