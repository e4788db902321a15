#pragma once

#include <string>

namespace corvane::wine_tests {

struct LinkSpec {
  std::string target;
  std::string arguments;
  std::string working_dir;
  std::string description;
};

// Saves a shortcut the way any installer does: IShellLinkW and
// IPersistFile::Save. Fails the running test when the shell refuses.
void SaveShortcut(const std::string& lnk, const LinkSpec& spec);
inline void SaveShortcut(const std::string& lnk, const std::string& target) {
  SaveShortcut(lnk, LinkSpec{target, "", "", ""});
}

}  // namespace corvane::wine_tests
