/*
 * Adapts the shared .reg import to IeImporter, copying its parse flag, error and missing counts.
 */
#include "utilities/ie_plugins_import.h"

#include "changes/reg_import.h"
#include "core/progress.h"

namespace corvane::utilities {

IeImporter RegistryImporter(platform::Machine& machine) {
  // The machine is captured by reference, so it must outlive the returned importer.
  return [&machine](const std::vector<uint8_t>& bytes) {
    core::NullProgress progress;
    const changes::RegImportResult result = changes::ImportRegFile(machine, bytes, progress);
    return IeImportCheck{.read = result.read,
                         .error = result.error,
                         .missing_keys = result.missing_keys,
                         .missing_values = result.missing_values};
  };
}

}  // namespace corvane::utilities
