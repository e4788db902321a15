#pragma once

#include <filesystem>

namespace corvane::platform::sim {

// True when a wineserver runs for the Wine prefix. A server keeps the
// registry in memory and writes the prefix's .reg files only now and then, so
// while one runs those files may be behind and must not be written.
//
// A server works in "server-<dev>-<inode>" (the prefix folder's device and
// inode in hex) inside /tmp/.wine-<uid> (Debian: /tmp/wine-XXXXXX) and holds
// a write lock on the "lock" file there for as long as it runs; a left-over
// folder of a server that has ended holds no lock. Only folders of the
// current user are looked at. Always false where there is no Wine (Windows).
bool WineServerRunning(const std::filesystem::path& prefix,
                       const std::filesystem::path& tmp_root = "/tmp");

}  // namespace corvane::platform::sim
