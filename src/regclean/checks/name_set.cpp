#include "regclean/checks/name_set.h"

#include "app/shared_functions.h"

namespace corvane::regclean {

NameSet NameSet::OfSubkeys(platform::Registry& registry, core::RootKey root,
                           std::string_view path) {
  NameSet set;
  if (auto key = registry.OpenRead(root, path)) {
    key->ForEachSubkey([&](std::string_view name) {
      set.Add(name);
      return true;
    });
  }
  return set;
}

void NameSet::Add(std::string_view name) {
  names_.insert(app::LowerCase(name));
}

bool NameSet::Contains(std::string_view name) const {
  return names_.count(app::LowerCase(name)) != 0;
}

}  // namespace corvane::regclean
