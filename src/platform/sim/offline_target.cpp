#include "platform/sim/offline_target.h"

#include <fstream>
#include <iterator>
#include <system_error>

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

// A machine put together from some hives may lack a root the checks compare
// against; their findings there are not to be trusted, and the user is told.
void AddMissingRootNotes(OfflineTarget& target) {
  Registry& reg = target.sim->registry();
  if (!HasSubkeysBesidesClasses(reg.OpenRead(RootKey::LocalMachine, "SOFTWARE").get()))
    target.notes.push_back(
        "HKEY_LOCAL_MACHINE\\SOFTWARE is not part of this machine (no SOFTWARE hive): checks "
        "that compare against it may report entries that are fine");
  const std::string sid = target.sim->system().UserSid();
  if (!reg.KeyExists(RootKey::Users, sid))
    target.notes.push_back("the user's key HKEY_USERS\\" + sid +
                           " is not part of this machine (no NTUSER.DAT): the user's sections "
                           "find nothing");
}

}  // namespace

std::unique_ptr<OfflineTarget> LoadOfflineMachineFolder(const std::filesystem::path& dir,
                                                        std::string& error) {
  auto target = std::make_unique<OfflineTarget>();
  target->sim = LoadMachineFolder(dir, error);
  if (!target->sim) return nullptr;

  std::error_code ec;
  const auto ini_path = dir / "machine.ini";
  if (!std::filesystem::exists(ini_path, ec)) return target;
  std::ifstream in(ini_path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  const auto ini = formats::IniFile::Parse(bytes);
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
