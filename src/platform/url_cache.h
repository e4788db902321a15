#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace corvane::platform {

// Entry type bits of the browser's URL cache.
inline constexpr uint32_t kNormalCacheEntry = 0x1;
inline constexpr uint32_t kCookieCacheEntry = 0x100000;
inline constexpr uint32_t kUrlHistoryCacheEntry = 0x200000;

struct UrlCacheEntry {
  std::string url;         // the source address ("Cookie:user@host/")
  std::string local_file;  // the cached copy on disk; may be empty
  uint32_t type = 0;       // entry type bits
};

// The WinInet URL cache of the current user (Internet Explorer's pages and
// cookies).
class UrlCache {
 public:
  UrlCache() = default;
  UrlCache(const UrlCache&) = delete;
  UrlCache& operator=(const UrlCache&) = delete;
  virtual ~UrlCache() = default;

  // Every entry in the cache's order; visit returns false to stop. Fails only
  // when the cache cannot be enumerated at all (an empty cache is no error).
  virtual Status ForEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) = 0;
  // Removes the entry of url with its local file. One that is not there
  // reports not_found().
  virtual Status DeleteEntry(std::string_view url) = 0;
  // Several entries, each one's outcome in order, as DeleteEntry would give
  // it. The default takes them one by one; a cache kept in one file rewrites
  // it once for them all.
  virtual std::vector<Status> DeleteEntries(std::span<const std::string> urls);
};

}  // namespace corvane::platform
