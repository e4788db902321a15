#pragma once

#include <string>

#include "app/app_config.h"
#include "app/settings.h"
#include "app/startup.h"
#include "core/scan_state.h"
#include "platform/http.h"
#include "platform/machine.h"
#include "platform/restore_points.h"

namespace corvane::app {

class AppResources;

// What every window of the program shares for the whole run: the machine,
// the program-wide scan state, the settings record and the data module.
struct AppContext {
  platform::Machine& machine;
  core::ScanState& scan_state;
  AppSettings& settings;
  LaunchData& data;
  AppResources& resources;
  AppConfig config;
  std::string program_path;  // the program file's full path
  // Windows System Restore, beside the machine (nullptr: none to reach).
  platform::RestorePoints* restore_points = nullptr;
  // The way to the vendor's web server (nullptr: none).
  platform::Http* http = nullptr;
};

}  // namespace corvane::app
