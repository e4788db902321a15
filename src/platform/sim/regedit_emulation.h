#pragma once

#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_processes.h"
#include "platform/sim/sim_registry.h"

namespace corvane::platform::sim {

// Acts out the Registry Editor's command lines on the simulated machine, so
// that backups made with "regedit /e" and restored with "regedit /s" work:
//   regedit /s FILE         imports FILE (exit code 0; 1 when some of it failed)
//   regedit /e FILE [KEY]   exports KEY, or the whole registry, in version 5 format
// Other regedit command lines (the window) start and do nothing. Commands of
// other programs are left alone.
SimProcesses::Handler MakeRegeditHandler(SimRegistry& registry, SimFileSystem& files);

}  // namespace corvane::platform::sim
