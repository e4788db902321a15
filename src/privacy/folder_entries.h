#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace corvane::privacy {

// The attribute words the folder walks of the shredder and of the profile
// caches take (hidden, system, folder, hidden system folders, archive,
// normal, temporary); an entry with any other word is left alone.
bool IsWalkedAttributeWord(uint32_t attributes);

// The bin folders Windows versions keep at a drive's root: "Recycled" (the
// 9x family), "RECYCLER" (2000 and XP), "$Recycle.Bin" (Vista on).
inline constexpr std::array<std::string_view, 3> kRecycleBinFolders = {"Recycled", "RECYCLER",
                                                                       "$Recycle.Bin"};

// Calls fn(path, entry) for every entry of the Recycle Bin on the drive
// whose root is `root` ("C:\"): of each bin folder there, the user's own
// folder below it (named by the SID) where it exists, else the bin folder
// itself. Left out: ".", "..", "INFO2" and "desktop.ini" (in any case) and
// entries whose attribute word is 101 or more. fn returns false to stop;
// the result is false when it did.
bool ForEachRecycleEntry(
    platform::Machine& machine, std::string_view root,
    const std::function<bool(const std::string& path, const platform::DirEntry& entry)>& fn);

}  // namespace corvane::privacy
