#pragma once

#include <string>

#include "app/app_config.h"
#include "core/version.h"
#include "platform/registry.h"

namespace corvane::app {

// Settings key, local machine.
inline constexpr const char* kSettingsKey = "\\Software\\Corvane";
inline constexpr const char* kInstalledVersion = core::kProgramVersion;

// The settings as read at start-up.
struct AppSettings {
  std::string home_page;
  std::string help_url;
  bool skip_auto_backup = false;  // skip the automatic backup before a repair
  bool first_backup_due = false;  // the first-repair full backup is still due
  bool check_update = false;      // check for updates at start-up
};

// Reads the settings key, writing every missing value with its default and
// "Version" always. A key that cannot be opened leaves the record empty.
AppSettings LoadSettings(platform::Registry& reg, const AppConfig& config);

}  // namespace corvane::app
