#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/url_cache.h"

namespace corvane::platform::sim {

// The browser cache of a simulated machine: entries held in memory, each with
// the local file the simulated file system keeps for it. A machine folder
// plants them in "url_cache.txt", one entry a line:
//   address <TAB> local file [<TAB> entry type bits, decimal; default 1]
// Empty lines and lines starting with ";" are skipped. Once bound to that
// file, every deletion writes the remaining entries back to it, once for a
// whole DeleteEntries, through a temporary file renamed over it: a failed
// write leaves the file, the entries and their local files as they were.
class SimUrlCache final : public UrlCache {
 public:
  explicit SimUrlCache(FileSystem& files) : files_(files) {}

  Status ForEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) override;
  // Removes the entry and deletes its local file, as WinInet does.
  Status DeleteEntry(std::string_view url) override;
  // Removes the entries (the first of an address each time it is named),
  // writes the file once, and only then deletes their local files. When the
  // file cannot be written, each entry that was to go has that failure as
  // its outcome and stays.
  std::vector<Status> DeleteEntries(std::span<const std::string> urls) override;

  void Add(UrlCacheEntry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<UrlCacheEntry>& entries() const { return entries_; }

  // Reads the file (a missing one is an empty cache); false with error
  // naming the line when a line is not of the form above.
  bool Bind(const std::filesystem::path& file, std::string& error);

  // Fault switches: the enumeration fails with error (0 ends it); this
  // address cannot be deleted (access denied).
  void FailEnumeration(uint32_t error) { enumeration_error_ = error; }
  void LockEntry(std::string url) { locked_.insert(std::move(url)); }

 private:
  Status WriteBack(const std::vector<UrlCacheEntry>& entries);

  FileSystem& files_;
  std::vector<UrlCacheEntry> entries_;
  std::filesystem::path bound_;
  uint32_t enumeration_error_ = 0;
  std::set<std::string> locked_;
};

}  // namespace corvane::platform::sim
