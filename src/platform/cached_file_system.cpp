#include "platform/cached_file_system.h"

#include <cstring>
#include <memory>

#include "core/text.h"

namespace corvane::platform {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A name Windows opens as a device in any folder ("NUL", "com1.txt").
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view d : kDevices)
    if (core::SameText(base, d)) return true;
  return base.size() == 4 &&
         (core::SameText(base.substr(0, 3), "COM") || core::SameText(base.substr(0, 3), "LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}

// A name that means itself: no short-name tilde, no stream colon, no
// wildcard or other character Windows rejects, no leading blank, no trailing
// dot or blank (Windows drops those), so "." and ".." are out too.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("/:*?\"<>|~").find(c) != std::string_view::npos)
      return false;
  return true;
}

// Splits "X:\dir\...\name" into its folder ("X:\dir\..." or "X:\") and an
// ASCII name when every part of it is plain and it is well within the
// classic path length limit.
bool SplitPlainPath(std::string_view path, std::string_view& folder, std::string_view& name) {
  constexpr size_t kMaxLength = 240;
  if (path.size() < 4 || path.size() > kMaxLength || path[1] != ':' || path[2] != '\\')
    return false;
  const char drive = Upper(path[0]);
  if (drive < 'A' || drive > 'Z') return false;
  size_t start = 3;
  for (;;) {
    const size_t end = path.find('\\', start);
    const std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!IsPlainName(part)) return false;
    if (end == std::string_view::npos) {
      name = part;
      folder = path.substr(0, start == 3 ? 3 : start - 1);
      return IsAscii(name) && !IsDeviceName(name);
    }
    start = end + 1;
  }
}

}  // namespace

size_t CachedFileSystem::NoCaseHash::operator()(std::string_view s) const {
  // Eight bytes at a time, ASCII letters upper-cased in place: every string
  // value of a scan that looks like a path is looked up here.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  auto upper = [](uint64_t w) {
    const uint64_t low7 = w & ~kHigh;
    const uint64_t from_a = low7 + (0x80 - 'a') * kOnes;      // high bit: byte >= 'a'
    const uint64_t past_z = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: byte > 'z'
    return w - (((from_a & ~past_z & ~w) & kHigh) >> 2);
  };
  uint64_t h = s.size() * kMul;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ upper(w)) * kMul;
    h ^= h >> 29;
  }
  if (i < s.size()) {
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ upper(w)) * kMul;
  }
  return static_cast<size_t>(h ^ (h >> 32));
}

bool CachedFileSystem::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return core::SameText(a, b);
}

std::optional<uint32_t> CachedFileSystem::GetAttributes(std::string_view path) {
  if (path == last_path_ && !path.empty()) return last_answer_;
  if (auto it = answers_.find(path); it != answers_.end()) {
    last_path_.assign(path);
    return last_answer_ = it->second;
  }
  std::string_view folder, name;
  std::optional<std::optional<uint32_t>> listed;
  if (SplitPlainPath(path, folder, name)) listed = FromFolder(folder, name);
  std::optional<uint32_t> attributes;
  if (listed) {
    attributes = *listed;
  } else {
    ++misses_;
    attributes = inner_.GetAttributes(path);
  }
  answers_.emplace(std::string(path), attributes);
  last_path_.assign(path);
  return last_answer_ = attributes;
}

std::optional<std::optional<uint32_t>> CachedFileSystem::FromFolder(std::string_view folder,
                                                                    std::string_view name) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) it = folders_.emplace(std::string(folder), Folder{}).first;
  Folder& f = it->second;
  if (!f.listed) {
    if (f.unlistable) {
      if (f.missing) return std::optional<uint32_t>();
      return std::nullopt;
    }
    if (++f.asked < kListAfter) return std::nullopt;
    ++misses_;
    const bool ok = inner_.ForEachEntryBrief(folder, [&](const DirEntry& e) {
      if (!IsAscii(e.name)) {
        f.has_non_ascii = true;
      } else if (auto [at, added] = f.names.emplace(e.name, e.attributes); !added) {
        at->second.reset();  // the same name twice: only the path itself can tell
      }
      return true;
    });
    if (!ok) {
      f.unlistable = true;
      f.names.clear();
      // A folder that is not there holds nothing: one question settles the
      // rest of its files. (References into the map survive the rehash.)
      f.missing = !GetAttributes(folder).has_value();
      if (f.missing) return std::optional<uint32_t>();
      return std::nullopt;
    }
    f.listed = true;
  }
  auto found = f.names.find(name);
  if (found != f.names.end()) {
    if (!found->second) return std::nullopt;
    return found->second;
  }
  // A name outside ASCII may still match under the file system's own case rules.
  if (f.has_non_ascii) return std::nullopt;
  return std::optional<uint32_t>();
}

Status CachedFileSystem::SetAttributes(std::string_view path, uint32_t attributes) {
  return Changed(inner_.SetAttributes(path, attributes));
}
Status CachedFileSystem::WriteFile(std::string_view path, const std::vector<uint8_t>& data) {
  return Changed(inner_.WriteFile(path, data));
}
Status CachedFileSystem::AppendFile(std::string_view path, const std::vector<uint8_t>& data) {
  return Changed(inner_.AppendFile(path, data));
}
Status CachedFileSystem::CopyFile(std::string_view from, std::string_view to, bool overwrite) {
  return Changed(inner_.CopyFile(from, to, overwrite));
}
Status CachedFileSystem::MoveFile(std::string_view from, std::string_view to) {
  return Changed(inner_.MoveFile(from, to));
}
Status CachedFileSystem::ReplaceFile(std::string_view from, std::string_view to) {
  return Changed(inner_.ReplaceFile(from, to));
}
Status CachedFileSystem::DeleteFile(std::string_view path) {
  return Changed(inner_.DeleteFile(path));
}
Status CachedFileSystem::CreateDirectory(std::string_view path) {
  return Changed(inner_.CreateDirectory(path));
}
Status CachedFileSystem::RemoveDirectory(std::string_view path) {
  return Changed(inner_.RemoveDirectory(path));
}
Status CachedFileSystem::DeleteTree(std::string_view dir) {
  return Changed(inner_.DeleteTree(dir));
}
Status CachedFileSystem::EmptyRecycleBin() {
  return Changed(inner_.EmptyRecycleBin());
}

Status CachedFileSystem::DeleteToRecycleBin(std::string_view path) {
  return Changed(inner_.DeleteToRecycleBin(path));
}
Status CachedFileSystem::OverwriteFile(std::string_view path, uint64_t offset,
                                       const std::vector<uint8_t>& data) {
  return Changed(inner_.OverwriteFile(path, offset, data));
}

}  // namespace corvane::platform
