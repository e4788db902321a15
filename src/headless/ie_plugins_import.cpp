/*
 * Adapts the .reg importer into the callback the IE Plugins restore uses. Each call imports the
 * given bytes into the captured registry with no progress output and returns only the read flag,
 * the error and the counts of missing keys and values.
 */
#include "headless/ie_plugins_import.h"

#include "backup/reg_import.h"
#include "core/progress.h"

namespace corvane::headless {

utilities::IeImporter RegistryImporter(platform::Registry& registry) {
  // The registry is captured by reference, so it must outlive every use of the returned importer.
  return [&registry](const std::vector<uint8_t>& bytes) {
    core::NullProgress progress;
    const backup::RegImportResult result = backup::ImportRegFile(registry, bytes, progress);
    return utilities::IeImportCheck{.read = result.read,
                                    .error = result.error,
                                    .missing_keys = result.missing_keys,
                                    .missing_values = result.missing_values};
  };
}

}  // namespace corvane::headless
