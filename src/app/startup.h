#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_info.h"

namespace corvane::app {

// The non-visual state the data module sets up once at start and keeps for
// the whole run.
struct LaunchData {
  std::vector<std::string> excluded_list;  // "ExcludedList.dat" of the current directory
  int platform = 0;                        // DetectPlatform code
  std::string first_param;                 // the scheduled job's name, if any

  // A parameter of only blanks names no job and starts no scan.
  bool HasJobParameter() const;
  std::string JobName() const;  // the trimmed parameter
};

LaunchData ReadLaunchData(platform::FileSystem& fs, platform::SystemInfo& sys);

}  // namespace corvane::app
