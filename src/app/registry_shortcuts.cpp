#include "app/shared_functions.h"

namespace corvane::app {
namespace {

using platform::KeyAccess;

// "HKEY_LOCAL_MACHINE\SOFTWARE\X" -> root and "\SOFTWARE\X". The root name is
// the text before the first backslash; an unknown name gives nothing.
struct SplitPath {
  RootKey root;
  std::string_view path;
};

std::optional<SplitPath> SplitFullKeyPath(std::string_view full) {
  size_t slash = full.find('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  auto root = NameToRootKey(full.substr(0, slash));
  if (!root) return std::nullopt;
  return SplitPath{*root, full.substr(slash)};
}

}  // namespace

std::optional<RootKey> NameToRootKey(std::string_view name) {
  return core::RootKeyFromName(name);
}

std::string ReadRegistryString(platform::Registry& reg, std::string_view full_key_path,
                               std::string_view value_name) {
  auto split = SplitFullKeyPath(full_key_path);
  if (!split) return {};
  auto key = reg.OpenRead(split->root, split->path);
  if (!key) return {};
  return key->ReadString(value_name).value_or(std::string());
}

std::string GetProgramFilesDir(platform::Registry& reg, int which) {
  const char* name = which == 0 ? "ProgramFilesDir" : which == 1 ? "CommonFilesDir" : nullptr;
  if (!name) return {};
  auto key = reg.OpenRead(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
  if (!key) return {};
  return key->ReadString(name).value_or(std::string());
}

}  // namespace corvane::app
