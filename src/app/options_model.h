#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"
#include "platform/file_system.h"
#include "platform/registry.h"

namespace corvane::app {

// The three user settings of the options window.
struct OptionsState {
  bool run_at_startup = false;    // ChkRun
  bool skip_auto_backup = false;  // ChkAutoBackup
  bool check_update = false;      // cbCheckUpdate
};

inline constexpr const char* kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Reads the settings as the window shows them. The Run value (named after the
// program's file name) counts only when it holds the program's full path
// exactly; the flags only when their value is "1". Nothing is created.
OptionsState LoadOptions(platform::Registry& reg, std::string_view program_path);

// Writes them (OK): the Run value is written or deleted, both flags are
// written as "1"/"0" and copied into the in-memory settings.
void SaveOptions(platform::Registry& reg, std::string_view program_path, const OptionsState& state,
                 AppSettings& settings);

// "Version: 5.0, " + the program file's last-write date, or
// "Unknowable Version" when the file cannot be found.
std::string VersionLine(platform::FileSystem& fs, std::string_view program_path);

}  // namespace corvane::app
