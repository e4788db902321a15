#pragma once

#include "app/gui/app_context.h"
#include "app/gui/app_resources.h"
#include "main/program_path.h"
#include "platform/win32/live_machine.h"
#include "platform/win32/win32_http.h"

namespace corvane::app {

// The program's shared state on the running machine, set up as at start-up:
// the settings loaded, the data module created. Corvane.exe runs its windows
// on one, and the window tests build theirs the same way.
struct LiveSession {
  platform::win32::LiveMachine live;
  AppConfig config;
  AppSettings settings = LoadSettings(live.registry(), config);
  LaunchData data = ReadLaunchData(live.files(), live.system());
  AppResources resources;
  core::ScanState scan_state;
  platform::win32::Win32Http http;
  AppContext ctx{live.machine(), scan_state, settings,          data,
                 resources,      config,     ProgramFilePath(), &live.restore_points(),
                 &http};
};

}  // namespace corvane::app
