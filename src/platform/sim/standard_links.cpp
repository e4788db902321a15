/*
 * Makes the registry links that loaded hives lack, using SimRegistry::MakeLink.
 * LinkCurrentControlSet turns Select\Current into a ControlSetNNN name and links CurrentControlSet
 * to it. MakeStandardLinks does that for SYSTEM, then pairs each HKEY_USERS subkey ending in
 * _Classes with the user key its name begins with.
 */
#include "platform/sim/standard_links.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sim/name_fold.h"

namespace corvane::platform::sim {
namespace {

constexpr std::string_view kClassesSuffix = "_Classes";

}  // namespace

bool LinkCurrentControlSet(SimRegistry& registry, std::string_view system) {
  const std::string current = JoinKeyPath(system, "CurrentControlSet");
  if (registry.KeyExists(RootKey::LocalMachine, current)) return false;
  auto select = registry.OpenRead(RootKey::LocalMachine, JoinKeyPath(system, "Select"));
  if (!select || select->GetDataType("Current") != DataType::Integer) return false;
  char name[32];
  // %03u pads to three digits: Current 1 gives ControlSet001 and 12 gives ControlSet012. The
  // buffer is large enough for any DWORD.
  std::snprintf(name, sizeof name, "ControlSet%03u", select->ReadDword("Current").value_or(1));
  return registry.MakeLink(RootKey::LocalMachine, current, RootKey::LocalMachine,
                           JoinKeyPath(system, name));
}

void MakeStandardLinks(SimRegistry& registry) {
  LinkCurrentControlSet(registry, "SYSTEM");
  // The names are gathered first, so no link is made under HKEY_USERS while its subkeys are being
  // enumerated.
  std::vector<std::string> users;
  if (auto all = registry.OpenRead(RootKey::Users, ""))
    all->ForEachSubkey([&](std::string_view name) {
      users.emplace_back(name);
      return true;
    });
  for (const std::string& classes : users) {
    // A name that is only the suffix is skipped because it leaves no user name.
    // S-1-5-21-0-0-0-1000_Classes gives the user S-1-5-21-0-0-0-1000.
    if (classes.size() <= kClassesSuffix.size() ||
        !FoldEquals(std::string_view(classes).substr(classes.size() - kClassesSuffix.size()),
                    kClassesSuffix))
      continue;
    const std::string user = classes.substr(0, classes.size() - kClassesSuffix.size());
    // Only for a user the machine has: the link alone would make one up.
    if (!registry.KeyExists(RootKey::Users, user)) continue;
    const std::string place = user + "\\Software\\Classes";
    if (!registry.KeyExists(RootKey::Users, place))
      registry.MakeLink(RootKey::Users, place, RootKey::Users, classes);
  }
}

}  // namespace corvane::platform::sim
