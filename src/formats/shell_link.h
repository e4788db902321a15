#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane::formats {

// The target a shell link (.lnk) file points at, read from the file's bytes
// the way the shell's link object reports it for a raw GetPath: the stored
// environment-variable path when the link has one (unexpanded), otherwise the
// local base path (or network share name) plus the common path suffix of the
// link's location information.
//
// nullopt when the bytes are not a shell link or are damaged (truncated,
// offsets pointing outside their structure); "" when the link names no file
// system path (an item list only, such as a Control Panel item).
std::optional<std::string> ParseShellLinkTarget(std::span<const uint8_t> bytes);

}  // namespace corvane::formats
