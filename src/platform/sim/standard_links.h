#pragma once

#include "platform/sim/sim_registry.h"

namespace corvane::platform::sim {

// The links Windows makes when it loads a machine's hives, which no file
// holds: HKLM\SYSTEM\CurrentControlSet to the control set SYSTEM\Select
// names (its Current value), and a user's Software\Classes to
// HKEY_USERS\<SID>_Classes where that key exists. A place that holds a key
// of its own keeps it (a machine folder written by hand often has a plain
// CurrentControlSet); saving leaves the links out, so they are made again.
void MakeStandardLinks(SimRegistry& registry);

// HKLM\<system>\CurrentControlSet to the set <system>\Select names; false
// when there is no such set or the place is taken.
bool LinkCurrentControlSet(SimRegistry& registry, std::string_view system);

}  // namespace corvane::platform::sim
