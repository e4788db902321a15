#include "platform/url_cache.h"

namespace corvane::platform {

std::vector<Status> UrlCache::DeleteEntries(std::span<const std::string> urls) {
  std::vector<Status> out;
  out.reserve(urls.size());
  for (const std::string& url : urls) out.push_back(DeleteEntry(url));
  return out;
}

}  // namespace corvane::platform
