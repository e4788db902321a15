#pragma once

#include "platform/url_cache.h"

namespace corvane::platform::win32 {

// The current user's WinInet cache: FindFirstUrlCacheEntryW and
// FindNextUrlCacheEntryW walk it, DeleteUrlCacheEntryW removes an entry.
class Win32UrlCache : public UrlCache {
 public:
  Status ForEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) override;
  Status DeleteEntry(std::string_view url) override;
};

}  // namespace corvane::platform::win32
