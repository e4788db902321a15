#pragma once

#include <string>

namespace corvane::wine_tests {

// The volatile symbolic link key HKEY_CURRENT_USER\link_path leading to
// HKEY_USERS\<sid>\target_path, as Windows makes CurrentControlSet. The link
// itself (never its target) is deleted when the object goes.
class RegistryLink {
 public:
  RegistryLink(const std::string& link_path, const std::string& sid,
               const std::string& target_path);
  RegistryLink(const RegistryLink&) = delete;
  RegistryLink& operator=(const RegistryLink&) = delete;
  ~RegistryLink();
  bool made() const { return made_; }

 private:
  std::string link_path_;
  bool made_ = false;
};

}  // namespace corvane::wine_tests
