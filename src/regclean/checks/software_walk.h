#pragma once

#include <string_view>

#include "regclean/checks/check.h"

namespace corvane::regclean {

// What sets the system software check apart from the user software check;
// both walk a whole hive with the same value test.
struct SoftwareRules {
  // Keeps out of the Windows Installer's keys and every "App Paths" key.
  bool skip_installer_and_app_paths;
  // Never reports a value naming "H:\" (upper case).
  bool skip_drive_h;
  // Records the default value under the name "default" rather than "".
  bool default_as_word;
};

// AuxText of a record whose value is really named "default": with the
// default value written as "default", ValueName alone cannot tell the two
// apart, and the repair must not remove the key's default value instead.
inline constexpr std::string_view kValueNamedDefault = "value named default";

// Walks every key below the call's start path, depth first, and records each
// string value naming a file or folder on a fixed disk that does not exist.
void ScanSoftwareSettings(CheckContext& ctx, const SoftwareRules& rules);

}  // namespace corvane::regclean
