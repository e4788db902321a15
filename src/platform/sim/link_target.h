#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace corvane::platform {

// A shell link's target read from the file's bytes, so a machine without a
// shell sees the targets Windows would.
std::optional<std::string> ReadLinkTarget(FileSystem& fs, std::string_view lnk_path);

}  // namespace corvane::platform
