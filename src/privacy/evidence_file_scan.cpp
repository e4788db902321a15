// The scanners that read the browser cache and files rather than registry lists.
#include <algorithm>
#include <array>

#include "app/shared_functions.h"
#include "core/text.h"
#include "privacy/evidence_scan_internal.h"
#include "privacy/folder_entries.h"

namespace corvane::privacy::detail {
namespace {

// The attribute words the Send To and Recent folders take.
constexpr std::array<uint32_t, 10> kFolderAttributes = {2, 4, 16, 17, 18, 19, 20, 32, 128, 256};

bool IsFolderAttributeWord(uint32_t attributes) {
  return std::find(kFolderAttributes.begin(), kFolderAttributes.end(), attributes) !=
         kFolderAttributes.end();
}

std::string Join(std::string_view folder, std::string_view name) {
  return platform::IncludeTrailingBackslash(folder) + std::string(name);
}

// What a folder cleaned whole frees: the sizes of the files below it. Links
// (reparse points) are counted as entries but not followed.
uint64_t BytesBelow(ItemScan& scan, const std::string& dir) {
  uint64_t bytes = 0;
  std::vector<std::string> pending{dir};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    scan.machine().files.ForEachEntry(folder, [&](const platform::DirEntry& e) {
      if (e.is_directory()) {
        if (!(e.attributes & platform::kAttrReparsePoint)) pending.push_back(Join(folder, e.name));
      } else {
        bytes += e.size;
      }
      return true;
    });
  }
  return bytes;
}

// Adds a file record unless the exclusion list holds its path.
void AddFileRecord(ItemScan& scan, const std::string& path, std::string value_name,
                   const platform::DirEntry& entry) {
  if (scan.exclusions().IsLocationExcluded(scan.item().recorded_name, path)) return;
  TResultContent r = scan.Record();
  r.ValueName = std::move(value_name);
  r.Location = path;
  r.Size = !entry.is_directory()                              ? entry.size
           : (entry.attributes & platform::kAttrReparsePoint) ? 0
                                                              : BytesBelow(scan, path);
  scan.Add(std::move(r));
}

// The display field of a profile item's record.
std::string& ProfileField(TResultContent& r, int kind) {
  switch (kind) {
    case kFirefoxHistoryKind:
      return r.FirefoxHistoryUrl;
    case kFirefoxCookieKind:
      return r.FirefoxCookieHost;
    case kFirefoxCacheKind:
      return r.FirefoxCacheFile;
    case kNetscapeHistoryKind:
      return r.NetscapeHistoryUrl;
    case kNetscapeCookieKind:
      return r.NetscapeCookieHost;
    default:
      return r.NetscapeCacheFile;
  }
}

// The exclusion list keys a profile record by its display text: the address,
// the cookie host or the cache entry's path.
void AddProfileRecord(ItemScan& scan, std::string text, const std::string& location,
                      uint64_t size) {
  if (scan.exclusions().IsLocationExcluded(scan.item().recorded_name, text)) {
    if (scan.item().removes_whole()) scan.NoteExcluded(location);
    return;
  }
  TResultContent r = scan.Record();
  ProfileField(r, scan.item().kind) = std::move(text);
  r.Location = location;
  r.Size = size;
  scan.Add(std::move(r));
}

// Depth first below dir, in walk order: each directory is entered as it
// comes, so a "Cache" inside an earlier sibling wins over a later "Cache"
// child. The first directory named exactly "Cache" is the one. True when the
// walk is over (found, or stopped).
bool FindCacheFolder(ItemScan& scan, const std::string& dir, std::string& found) {
  // The folder's entries are read first, so no listing stays open while a
  // subfolder is walked.
  std::vector<std::string> subfolders;
  bool stopped = false;
  scan.machine().files.ForEachEntry(dir, [&](const platform::DirEntry& e) {
    if (!scan.Step()) {
      stopped = true;
      return false;
    }
    if (IsWalkedAttributeWord(e.attributes) && e.is_directory()) subfolders.push_back(e.name);
    return true;
  });
  if (stopped) return true;
  for (const std::string& name : subfolders) {
    if (name == "Cache") {
      found = Join(dir, name);
      return true;
    }
    if (FindCacheFolder(scan, Join(dir, name), found)) return true;
  }
  return false;
}

}  // namespace

void ScanCache(ItemScan& scan, bool cookies) {
  platform::Machine& m = scan.machine();
  m.url_cache.ForEachEntry([&](const platform::UrlCacheEntry& entry) {
    if (!scan.Step()) return false;
    if ((entry.type & platform::kNormalCacheEntry) == 0) return true;
    if ((entry.url.find("Cookie:") != std::string::npos) != cookies) return true;
    if (scan.exclusions().IsLocationExcluded(scan.item().recorded_name, entry.url)) return true;
    TResultContent r = scan.Record();
    r.ValueName = entry.url;
    r.Location = entry.local_file;
    if (!entry.local_file.empty()) r.Size = m.files.FileSize(entry.local_file).value_or(0);
    scan.Add(std::move(r));
    return true;
  });
}

void ScanShellFolder(ItemScan& scan) {
  const EvidenceItem& item = scan.item();
  const std::string folder = ShellFolder(scan.machine().registry, item.keys.at(0));
  if (folder.empty()) return;
  scan.machine().files.ForEachEntry(folder, [&](const platform::DirEntry& e) {
    if (!scan.Step()) return false;
    if (!IsFolderAttributeWord(e.attributes)) return true;
    const std::string lower = core::LowerCase(e.name);
    for (std::string_view skip : item.skip_containing)
      if (lower.find(skip) != std::string::npos) return true;
    AddFileRecord(scan, Join(folder, e.name), e.name, e);
    return true;
  });
}

void ScanRecycleBin(ItemScan& scan) {
  platform::Machine& m = scan.machine();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (m.system.GetDriveType(letter) != platform::DriveType::Fixed) continue;
    const bool went_on =
        ForEachRecycleEntry(m, std::string(1, letter) + ":\\",
                            [&](const std::string& path, const platform::DirEntry& e) {
                              if (!scan.Step()) return false;
                              AddFileRecord(scan, path, path, e);
                              return true;
                            });
    if (!went_on) return;
  }
}

void ScanProfileFile(ItemScan& scan) {
  const EvidenceItem& item = scan.item();
  platform::Machine& m = scan.machine();
  const std::string start = ShellFolder(m.registry, item.keys.at(0));
  if (start.empty()) return;
  const std::string file = app::FindFileInTree(m.files, start + std::string(item.profile_folder),
                                               item.file_name, &scan.context().state);
  if (file.empty()) return;
  // A browser's history file of years of use is some tens of MB.
  constexpr uint64_t kMaxProfileFile = uint64_t{256} << 20;
  const auto bytes = m.files.ReadFile(file, kMaxProfileFile);
  if (!bytes) return;
  std::string text(bytes->begin(), bytes->end());
  const bool history = item.source == EvidenceSource::ProfileHistory;
  if (!history) text = core::UpperCase(text);
  const std::string_view opener = history ? "http://" : "\r\n.";
  const std::string_view closer = history ? ")" : "TRUE";
  size_t from = 0;
  for (;;) {
    if (!scan.Step()) return;
    const size_t begin = text.find(opener, from);
    if (begin == std::string::npos) return;
    const size_t end = text.find(closer, begin + opener.size());
    if (end == std::string::npos) return;
    std::string found = text.substr(begin, end - begin);
    const uint64_t size = found.size();
    AddProfileRecord(scan, std::move(found), file, size);
    from = end;
  }
}

void ScanProfileCache(ItemScan& scan) {
  platform::Machine& m = scan.machine();
  const std::string start = ShellFolder(m.registry, scan.item().keys.at(0));
  if (start.empty()) return;
  std::string cache;
  FindCacheFolder(scan, start, cache);
  if (cache.empty()) return;
  m.files.ForEachEntry(cache, [&](const platform::DirEntry& e) {
    if (!scan.Step()) return false;
    if (!IsWalkedAttributeWord(e.attributes)) return true;
    const std::string path = Join(cache, e.name);
    AddProfileRecord(scan, path, path, e.is_directory() ? 0 : e.size);
    return true;
  });
}

}  // namespace corvane::privacy::detail
