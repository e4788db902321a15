#pragma once

#include <string>
#include <string_view>

#include "changes/reg_backup.h"
#include "platform/file_system.h"
#include "platform/system_info.h"

namespace corvane::app {

// Files the program keeps beside itself. (The backup folders belong to the
// change path: changes/reg_backup.h.)
inline constexpr std::string_view kScanSectionFile = "ScanSection.ini";
inline constexpr std::string_view kScanResultFile = "ScanResult";
inline constexpr std::string_view kIgnoreListFile = "CorvaneIgnores.dat";

inline std::string BesideProgram(platform::SystemInfo& system, std::string_view name) {
  return changes::ProgramFolder(system, name);
}

}  // namespace corvane::app
