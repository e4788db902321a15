#pragma once

#include "platform/machine.h"
#include "utilities/ie_plugins.h"

namespace corvane::utilities {

// The IE Plugins restore's import: the Registry Backup window's importer,
// which merges the file as the Registry Editor does and reads it back.
IeImporter RegistryImporter(platform::Machine& machine);

}  // namespace corvane::utilities
