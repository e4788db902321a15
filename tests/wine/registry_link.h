#pragma once

#include <string>

namespace corvane::wine_tests {

// Creates the volatile symbolic link key HKEY_CURRENT_USER\link_path leading
// to HKEY_USERS\<sid>\target_path, as Windows makes CurrentControlSet.
bool CreateRegistryLink(const std::string& link_path, const std::string& sid,
                        const std::string& target_path);

}  // namespace corvane::wine_tests
