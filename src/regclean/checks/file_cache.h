#pragma once

#include "platform/cached_file_system.h"
#include "regclean/checks/check.h"

namespace corvane::regclean {

using platform::CachedFileSystem;

// The file system a check asks during a scan: the scan's cached one.
CachedFileSystem& ScanFiles(CheckContext& ctx);
// The check's path facts over the scan's cached file system, so that
// ExtractCommandPath's own existence test is cached too.
PathEnv ScanPathEnv(CheckContext& ctx);

}  // namespace corvane::regclean
