#include "platform/win32/win32_url_cache.h"

#include "platform/win32/win.h"

#include <wininet.h>

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

struct CacheFindTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) {
    CloseKeepingError([h] { FindCloseUrlCache(h); });
  }
};
using UniqueCacheFind = UniqueHandle<CacheFindTraits>;

// A buffer for one entry: the struct is followed by the strings it points to,
// so its size is what WinInet asks for. Kept as 8-byte units for alignment.
class EntryBuffer {
 public:
  void Resize(DWORD bytes) { units_.resize((bytes + 7) / 8 + 1); }
  INTERNET_CACHE_ENTRY_INFOW* get() {
    return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(units_.data());
  }
  DWORD size() const { return static_cast<DWORD>(units_.size() * 8); }

 private:
  std::vector<uint64_t> units_;
};

UrlCacheEntry ToEntry(const INTERNET_CACHE_ENTRY_INFOW& info) {
  UrlCacheEntry entry;
  if (info.lpszSourceUrlName) entry.url = FromWide(info.lpszSourceUrlName);
  if (info.lpszLocalFileName) entry.local_file = FromWide(info.lpszLocalFileName);
  entry.type = info.CacheEntryType;
  return entry;
}

}  // namespace

Status Win32UrlCache::ForEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) {
  EntryBuffer buffer;
  buffer.Resize(4096);
  DWORD size = buffer.size();
  UniqueCacheFind find(FindFirstUrlCacheEntryW(nullptr, buffer.get(), &size));
  if (!find && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    buffer.Resize(size);
    size = buffer.size();
    find.reset(FindFirstUrlCacheEntryW(nullptr, buffer.get(), &size));
  }
  if (!find) {
    const DWORD error = GetLastError();
    return error == ERROR_NO_MORE_ITEMS ? Status::Ok() : Status::Error(error);
  }
  if (!visit(ToEntry(*buffer.get()))) return Status::Ok();
  for (;;) {
    size = buffer.size();
    if (!FindNextUrlCacheEntryW(find.get(), buffer.get(), &size)) {
      const DWORD error = GetLastError();
      if (error == ERROR_INSUFFICIENT_BUFFER) {
        buffer.Resize(size);
        continue;
      }
      // The end of the cache, or an enumeration that cannot go on.
      return error == ERROR_NO_MORE_ITEMS || error == ERROR_INVALID_PARAMETER
                 ? Status::Ok()
                 : Status::Error(error);
    }
    if (!visit(ToEntry(*buffer.get()))) return Status::Ok();
  }
}

Status Win32UrlCache::DeleteEntry(std::string_view url) {
  const std::wstring wide = ToWide(url);
  if (DeleteUrlCacheEntryW(wide.c_str())) return Status::Ok();
  return Status::Error(GetLastError());
}

}  // namespace corvane::platform::win32
