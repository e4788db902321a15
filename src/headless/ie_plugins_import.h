#pragma once

#include "platform/machine.h"
#include "utilities/ie_plugins.h"

namespace corvane::headless {

// The IE Plugins restore's import: the Registry Backup window's importer,
// which merges the file as the Registry Editor does and reads it back.
utilities::IeImporter RegistryImporter(platform::Machine& machine);

}  // namespace corvane::headless
