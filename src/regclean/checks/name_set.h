#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/registry.h"

namespace corvane::regclean {

// A set of registry names that answers "is this one of them, ignoring case"
// in constant time, so a check can test thousands of names against a list
// read once instead of searching the list (or the registry) for each.
class NameSet {
 public:
  // The subkey names of root\path; empty when the key does not open.
  static NameSet OfSubkeys(platform::Registry& registry, core::RootKey root, std::string_view path);

  void Add(std::string_view name);
  bool Contains(std::string_view name) const;
  bool empty() const { return names_.empty(); }

 private:
  std::unordered_set<std::string> names_;  // lower case
};

}  // namespace corvane::regclean
