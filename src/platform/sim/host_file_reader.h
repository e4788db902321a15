#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/file_system.h"  // the limits by kind, ReadFailureText
#include "platform/status.h"

namespace corvane::platform::sim {

// Reads a host file whole: the one way the simulated machine reads a file,
// whether one of its drives' or one of the machine folder's own. Only a
// regular file is read (a link counts as what it points at). A pipe, a
// device or a folder is refused with kErrorBadFileType before anything waits
// on it; a file larger than max_bytes (or one that grows past it while it is
// read) with kErrorFileTooLarge. A missing file reports not_found().
std::optional<std::vector<uint8_t>> ReadRegularHostFile(const std::filesystem::path& path,
                                                        uint64_t max_bytes, Status& error);

}  // namespace corvane::platform::sim
