#pragma once

#include <string>
#include <string_view>

#include "formats/reg_file.h"
#include "platform/registry.h"

namespace corvane::platform::sim {

// Applies a parsed .reg file in file order, as an import does: keys are
// created, values written, "[-key]" trees and "name"=- values deleted
// (deleting what is not there is no error). A change the registry refuses
// is skipped; the result is false and error names the first one with its line.
bool ApplyRegFile(Registry& registry, const formats::RegFile& file, std::string& error);
// The same for one key, as a streaming load hands them over.
bool ApplyRegKey(Registry& registry, const formats::RegFileKey& key, std::string& error);

// Streams a key and everything below it as the Registry Editor exports it:
// each key with its values, then its subkeys in order. Keys that cannot be
// opened are left out and make the result false.
bool ExportTree(Registry& registry, formats::RegWriter& writer, RootKey root,
                std::string_view path);

}  // namespace corvane::platform::sim
