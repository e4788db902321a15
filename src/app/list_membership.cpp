#include "app/shared_functions.h"

namespace corvane::app {

bool IsIgnored(const std::vector<IgnoreEntry>& list, std::string_view category,
               std::string_view key_path, std::string_view value_name) {
  for (const auto& e : list) {
    // Value names are matched exactly: "Path" and "path" are different problems.
    if (e.value_name == value_name && SameText(e.category, category) &&
        SameText(e.key_path, key_path))
      return true;
  }
  return false;
}

bool IsExcluded(const std::vector<std::string>& excluded, std::string_view text) {
  for (const auto& fragment : excluded)
    if (ContainsText(text, fragment)) return true;
  return false;
}

}  // namespace corvane::app
