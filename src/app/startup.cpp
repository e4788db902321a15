#include "app/startup.h"

#include "app/shared_functions.h"

namespace corvane::app {

bool LaunchData::HasJobParameter() const {
  return !JobName().empty();
}

std::string LaunchData::JobName() const {
  return Trim(first_param);
}

LaunchData ReadLaunchData(platform::FileSystem& fs, platform::SystemInfo& sys) {
  LaunchData launch;
  launch.excluded_list = LoadExcludedList(fs, sys);
  launch.platform = DetectPlatform(sys);
  GetFirstParam(sys, launch.first_param);
  return launch;
}

}  // namespace corvane::app
