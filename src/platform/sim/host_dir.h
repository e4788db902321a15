#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_time.h"

namespace corvane::platform::sim {

// One entry of a host folder as the simulated file system needs it.
struct HostDirEntry {
  std::string name;  // UTF-8
  bool is_dir = false;
  bool is_link = false;               // a symbolic link: Windows would list a reparse point
  uint64_t size = 0;                  // files only, and only when details were asked for
  std::optional<LocalMs> write_time;  // only when details were asked for and could be read
};

// Lists a host folder without "." and "..", following symbolic links as the
// rest of the simulated file system does. Without details no entry is
// examined beyond what the listing itself tells (its type), which spares one
// host call per entry on a walk over a whole drive; with details each entry
// costs one host call, made relative to the open folder. false when the
// folder cannot be listed.
bool ListHostDir(const std::filesystem::path& dir, bool details, std::vector<HostDirEntry>& out);

// What one host call tells about a path: nullopt when it does not exist.
struct HostStat {
  bool is_dir = false;   // of what a link points at
  bool is_link = false;  // the path itself is a symbolic link
  std::chrono::sys_time<std::chrono::nanoseconds> modified{};
};
std::optional<HostStat> StatHost(const std::filesystem::path& path);

// Whether the host entry itself is a symbolic link (or, on a Windows host,
// any reparse point); a missing entry is none.
bool IsHostLink(const std::filesystem::path& path);
// Whether a folder between base (excluded: a mount point is no link) and
// path (excluded too) is a link, so that a change at path would happen
// wherever the link points. path must lie below base.
bool PassesHostLink(const std::filesystem::path& base, const std::filesystem::path& path);

}  // namespace corvane::platform::sim
