#include "platform/sim/hive_mounts.h"

#include "platform/sim/hive_file.h"
#include "platform/sim/name_fold.h"
#include "platform/sim/standard_links.h"
#include "platform/sim/win_path.h"

namespace corvane::platform::sim {
namespace {

constexpr std::string_view kClassesSuffix = "_Classes";

struct RootName {
  std::string_view name;
  RootKey root;
};
constexpr RootName kRoots[] = {
    {"HKLM", RootKey::LocalMachine},  {"HKEY_LOCAL_MACHINE", RootKey::LocalMachine},
    {"HKU", RootKey::Users},          {"HKEY_USERS", RootKey::Users},
    {"HKCU", RootKey::CurrentUser},   {"HKEY_CURRENT_USER", RootKey::CurrentUser},
    {"HKCR", RootKey::ClassesRoot},   {"HKEY_CLASSES_ROOT", RootKey::ClassesRoot},
    {"HKCC", RootKey::CurrentConfig}, {"HKEY_CURRENT_CONFIG", RootKey::CurrentConfig},
};

bool EndsWithFolded(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() &&
         FoldEquals(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::string MountPlaceText(const HiveMount& mount) {
  return std::string(RootKeyName(mount.root)) + "\\" + mount.path;
}

bool ReadHiveTable(const formats::IniFile& ini, const std::string& user_sid,
                   std::vector<HiveMount>& mounts, std::string& error) {
  mounts.clear();
  for (const std::string& place : ini.Keys("Hives")) {
    const std::string file = ini.ReadString("Hives", place);
    auto fail = [&](const std::string& why) {
      error = "machine.ini [Hives] " + place + ": " + why;
      mounts.clear();
      return false;
    };
    size_t cut = place.find('\\');
    std::string_view root_name = std::string_view(place).substr(0, cut);
    std::string path(cut == std::string::npos ? std::string_view()
                                              : TrimKeyPath(std::string_view(place).substr(cut)));
    const RootName* root = nullptr;
    for (const auto& r : kRoots)
      if (FoldEquals(r.name, root_name)) root = &r;
    if (!root) return fail("unknown root key");
    HiveMount mount{root->root, path, file};
    if (root->root == RootKey::CurrentUser) {
      mount.root = RootKey::Users;
      mount.path = path.empty() ? user_sid : JoinKeyPath(user_sid, path);
    } else if (root->root != RootKey::LocalMachine && root->root != RootKey::Users) {
      return fail("is a view of other keys; mount the hive where it lives (HKLM or HKU)");
    }
    if (mount.path.empty()) return fail("a hive is mounted below a root key, not at it");
    if (file.empty()) return fail("no hive file named");
    for (const HiveMount& other : mounts)
      if (other.root == mount.root && FoldEquals(other.path, mount.path))
        return fail("holds a hive already");
    mounts.push_back(std::move(mount));
  }
  return true;
}

bool MountHives(SimRegistry& registry, const std::filesystem::path& folder,
                const std::vector<HiveMount>& mounts, std::string& error) {
  for (const HiveMount& mount : mounts) {
    const std::filesystem::path file = folder / HostPath(mount.file);
    std::vector<HiveKey> keys;
    if (!ReadHiveFile(file, mount.file, keys, error)) return false;
    if (!PlantHiveKeys(registry, mount.root, mount.path, keys, mount.file, error)) return false;
  }
  // The links once every hive is in place, so a user's hive mounted after
  // the classes hive plants its keys beside the link, not through it.
  for (const HiveMount& mount : mounts) {
    // A user's classes hive shows again at the link <SID>\Software\Classes,
    // over whatever key the user's hive holds there, as Windows shows it.
    if (mount.root == RootKey::Users && mount.path.find('\\') == std::string::npos &&
        EndsWithFolded(mount.path, kClassesSuffix)) {
      const std::string link =
          mount.path.substr(0, mount.path.size() - kClassesSuffix.size()) + "\\Software\\Classes";
      registry.DeleteKeyTree(RootKey::Users, link);
      if (!registry.MakeLink(RootKey::Users, link, RootKey::Users, mount.path)) {
        error = mount.file + ": cannot be shown at HKEY_USERS\\" + link;
        return false;
      }
    }
    if (mount.root == RootKey::LocalMachine && FoldEquals(mount.path, "SYSTEM"))
      LinkCurrentControlSet(registry, mount.path);
  }
  return true;
}

}  // namespace corvane::platform::sim
