#include "junk/drive_tree.h"

namespace corvane::junk {

std::vector<TFileDirectoryInfo> FixedDrives(platform::SystemInfo& system) {
  std::vector<TFileDirectoryInfo> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (system.GetDriveType(letter) != platform::DriveType::Fixed) continue;
    const std::string root{letter, ':', '\\'};
    drives.push_back({"Local Disk (" + root.substr(0, 2) + ")", root, true});
  }
  return drives;
}

std::vector<TFileDirectoryInfo> SubfoldersOf(platform::FileSystem& files,
                                             const TFileDirectoryInfo& node) {
  std::vector<TFileDirectoryInfo> folders;
  files.ForEachEntryBrief(node.Path, [&](const platform::DirEntry& e) {
    if (e.attributes == platform::kAttrDirectory)
      folders.push_back({e.name, node.Path + e.name + "\\", true});
    return true;
  });
  return folders;
}

}  // namespace corvane::junk
