#pragma once

#include "platform/machine.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_restore_points.h"
#include "platform/win32/win32_scheduler.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_system_info.h"
#include "platform/win32/win32_system_load.h"
#include "platform/win32/win32_url_cache.h"

namespace corvane::platform::win32 {

// The machine the program runs on: owns the live backends and hands them out
// as one Machine. Not movable, since the Machine refers to its members.
class LiveMachine {
 public:
  LiveMachine() = default;
  LiveMachine(const LiveMachine&) = delete;
  LiveMachine& operator=(const LiveMachine&) = delete;

  Machine& machine() { return machine_; }
  Win32Registry& registry() { return registry_; }
  Win32FileSystem& files() { return files_; }
  Win32SystemInfo& system() { return system_; }
  Win32Clock& clock() { return clock_; }
  Win32Processes& processes() { return processes_; }
  Win32Services& services() { return services_; }
  Win32Scheduler& scheduler() { return scheduler_; }
  Win32SystemLoad& load() { return load_; }
  Win32UrlCache& url_cache() { return url_cache_; }
  // System Restore sits beside the Machine, not in it: only the backup tools use it.
  Win32RestorePoints& restore_points() { return restore_points_; }

 private:
  Win32Registry registry_;
  Win32FileSystem files_;
  Win32SystemInfo system_;
  Win32Clock clock_;
  Win32Processes processes_;
  Win32Services services_;
  Win32Scheduler scheduler_;
  Win32RestorePoints restore_points_;
  Win32SystemLoad load_;
  Win32UrlCache url_cache_;
  Machine machine_{registry_, files_,     system_, clock_,    processes_,
                   services_, scheduler_, load_,   url_cache_};
};

}  // namespace corvane::platform::win32
