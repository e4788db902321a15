#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "platform/system_load.h"
#include "platform/url_cache.h"

namespace corvane::platform {

// The capabilities handed to engines: one machine, live or simulated.
// Non-owning; whoever builds a Machine keeps the parts alive.
struct Machine {
  Registry& registry;
  FileSystem& files;
  SystemInfo& system;
  Clock& clock;
  Processes& processes;
  Services& services;
  Scheduler& scheduler;
  SystemLoad& load;
  UrlCache& url_cache;
};

}  // namespace corvane::platform
