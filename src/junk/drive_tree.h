#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_info.h"

namespace corvane::junk {

// The data of one node of the drive tree.
struct TFileDirectoryInfo {
  std::string DisplayName;
  std::string Path;  // "C:\" or a folder, always ending with a backslash
  bool IsFolder = true;
};

// One node per fixed drive, A to Z; no other kind of drive is offered. The
// display name is "Local Disk (C:)" until the window asks the shell for its own.
std::vector<TFileDirectoryInfo> FixedDrives(platform::SystemInfo& system);

// The direct subfolders of a node: entries whose attribute word is exactly
// that of a plain directory, in listing order.
std::vector<TFileDirectoryInfo> SubfoldersOf(platform::FileSystem& files,
                                             const TFileDirectoryInfo& node);

}  // namespace corvane::junk
