#include "platform/sim/sim_url_cache.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/sim/host_file_writer.h"

#include "platform/sim/host_file_reader.h"

namespace corvane::platform::sim {

Status SimUrlCache::ForEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) {
  if (enumeration_error_ != 0) return Status::Error(enumeration_error_);
  // A copy, so a visitor may delete entries as it goes (as WinInet allows).
  const std::vector<UrlCacheEntry> snapshot = entries_;
  for (const UrlCacheEntry& entry : snapshot) {
    if (!visit(entry)) break;
  }
  return Status::Ok();
}

Status SimUrlCache::DeleteEntry(std::string_view url) {
  const std::string one(url);
  return DeleteEntries(std::span(&one, 1)).front();
}

std::vector<Status> SimUrlCache::DeleteEntries(std::span<const std::string> urls) {
  std::vector<Status> out(urls.size(), Status::Error(kErrorFileNotFound));
  // Where each address stands, its first entry last, so entries named twice
  // go in the cache's order.
  std::unordered_map<std::string_view, std::vector<size_t>> where;
  for (size_t i = entries_.size(); i-- > 0;) where[entries_[i].url].push_back(i);
  std::vector<bool> going(entries_.size(), false);
  size_t count = 0;
  for (size_t k = 0; k < urls.size(); ++k) {
    if (locked_.count(urls[k]) != 0) {
      out[k] = Status::Error(kErrorAccessDenied);
      continue;
    }
    auto found = where.find(urls[k]);
    if (found == where.end() || found->second.empty()) continue;
    going[found->second.back()] = true;
    found->second.pop_back();
    out[k] = Status::Ok();
    ++count;
  }
  if (count == 0) return out;

  std::vector<UrlCacheEntry> staying;
  std::vector<std::string> files;
  staying.reserve(entries_.size() - count);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!going[i])
      staying.push_back(std::move(entries_[i]));
    else if (!entries_[i].local_file.empty())
      files.push_back(entries_[i].local_file);
  }
  // Moved out only after the write: put back what was moved when it fails.
  if (const Status written = WriteBack(staying); !written.ok()) {
    for (size_t i = 0, s = 0; i < entries_.size(); ++i)
      if (!going[i]) entries_[i] = std::move(staying[s++]);
    for (Status& o : out)
      if (o.ok()) o = written;
    return out;
  }
  entries_ = std::move(staying);
  for (const std::string& file : files)
    if (files_.FileExists(file)) files_.DeleteFile(file);
  return out;
}

bool SimUrlCache::Bind(const std::filesystem::path& file, std::string& error) {
  bound_ = file;
  // A cache of some hundred thousand entries is tens of MB; a pipe or an
  // endless file in its place must not hold up every run.
  constexpr uint64_t kMaxCacheFile = uint64_t{256} << 20;
  Status status;
  const auto bytes = ReadRegularHostFile(file, kMaxCacheFile, status);
  if (!bytes && status.not_found()) return true;
  if (!bytes) {
    error =
        file.filename().string() + ": " + ReadFailureText(status, kMaxCacheFile) + "; not loaded";
    return false;
  }
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == ';') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
      error = file.filename().string() + " line " + std::to_string(number) +
              ": an address, a tab and a local file are needed";
      return false;
    }
    UrlCacheEntry entry{.url = line.substr(0, tab), .type = kNormalCacheEntry};
    const size_t tab2 = line.find('\t', tab + 1);
    entry.local_file = line.substr(tab + 1, tab2 == std::string::npos ? tab2 : tab2 - tab - 1);
    if (tab2 != std::string::npos) {
      try {
        entry.type = static_cast<uint32_t>(std::stoul(line.substr(tab2 + 1)));
      } catch (...) {
        error = file.filename().string() + " line " + std::to_string(number) +
                ": the entry type is not a number";
        return false;
      }
    }
    entries_.push_back(std::move(entry));
  }
  return true;
}

Status SimUrlCache::WriteBack(const std::vector<UrlCacheEntry>& entries) {
  if (bound_.empty()) return Status::Ok();
  HostFileWriter out(bound_);
  std::string line;
  for (const UrlCacheEntry& e : entries) {
    line = e.url + '\t' + e.local_file + '\t' + std::to_string(e.type) + "\r\n";
    out.Write(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  }
  std::string error;
  if (out.Commit(error)) return Status::Ok();
  const std::error_code& cause = out.failure();
  if (cause == std::errc::no_space_on_device || cause == std::errc::file_too_large)
    return Status::Error(kErrorDiskFull);
  if (cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted ||
      cause == std::errc::read_only_file_system)
    return Status::Error(kErrorAccessDenied);
  return Status::Error(kErrorWriteFault);
}

}  // namespace corvane::platform::sim
