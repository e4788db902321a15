#include "platform/sim/sim_url_cache.h"

#include <fstream>
#include <sstream>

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
  if (locked_.count(std::string(url)) != 0) return Status::Error(kErrorAccessDenied);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->url != url) continue;
    if (!it->local_file.empty() && files_.FileExists(it->local_file))
      files_.DeleteFile(it->local_file);
    entries_.erase(it);
    WriteBack();
    return Status::Ok();
  }
  return Status::Error(kErrorFileNotFound);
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

void SimUrlCache::WriteBack() {
  if (bound_.empty()) return;
  std::ostringstream text;
  for (const UrlCacheEntry& e : entries_)
    text << e.url << '\t' << e.local_file << '\t' << e.type << "\r\n";
  std::ofstream(bound_, std::ios::binary | std::ios::trunc) << text.str();
}

}  // namespace corvane::platform::sim
