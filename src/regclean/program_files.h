#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/system_info.h"

namespace corvane::regclean {

// Files and folders the registry cleaner keeps beside the program.
inline constexpr std::string_view kScanSectionFile = "ScanSection.ini";
inline constexpr std::string_view kScanResultFile = "ScanResult";
inline constexpr std::string_view kIgnoreListFile = "CorvaneIgnores.dat";
inline constexpr std::string_view kRepairBackupFolder = "RepairBackup";
inline constexpr std::string_view kFullBackupFolder = "FullBackup";

inline std::string BesideProgram(platform::SystemInfo& system, std::string_view name) {
  return platform::JoinPath(system.ProgramDirectory(), name);
}

}  // namespace corvane::regclean
