#include "app/startup.h"

#include "app/shared_functions.h"

namespace corvane::app {

bool DataModule::HasJobParameter() const {
  return !JobName().empty();
}

std::string DataModule::JobName() const {
  return Trim(first_param);
}

DataModule CreateDataModule(platform::FileSystem& fs, platform::SystemInfo& sys) {
  DataModule dm;
  dm.excluded_list = LoadExcludedList(fs, sys);
  dm.platform = DetectPlatform(sys);
  GetFirstParam(sys, dm.first_param);
  return dm;
}

}  // namespace corvane::app
