#include "platform/sim/registry_copy.h"

#include <string>
#include <vector>

namespace corvane::platform::sim {
namespace {

bool Copy(Registry& registry, RootKey from_root, const std::string& from, RootKey to_root,
          const std::string& to, size_t depth) {
  if (depth > 512) return false;
  auto source = registry.OpenRead(from_root, from);
  auto target = registry.OpenWrite(to_root, to, true);
  if (!source || !target) return false;
  bool ok = true;
  for (const std::string& name : source->ValueNames()) {
    auto value = source->Read(name);
    if (!value || !target->Write(name, *value).ok()) ok = false;
  }
  for (const std::string& child : source->SubkeyNames())
    ok = Copy(registry, from_root, JoinKeyPath(from, child), to_root, JoinKeyPath(to, child),
              depth + 1) &&
         ok;
  return ok;
}

}  // namespace

bool CopyKeyTree(Registry& registry, RootKey from_root, std::string_view from_path, RootKey to_root,
                 std::string_view to_path) {
  return Copy(registry, from_root, std::string(TrimKeyPath(from_path)), to_root,
              std::string(TrimKeyPath(to_path)), 0);
}

}  // namespace corvane::platform::sim
