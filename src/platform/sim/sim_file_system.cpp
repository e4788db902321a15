#include "platform/sim/sim_file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/sim/host_file_reader.h"
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/sim/link_target.h"
#include "platform/sim/name_fold.h"
#include "platform/sim/sim_time.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

Status FromHostError(const std::error_code& ec, uint32_t fallback) {
  if (!ec) return Status::Ok();
  if (ec == std::errc::no_such_file_or_directory) return Status::Error(kErrorFileNotFound);
  if (ec == std::errc::not_a_directory) return Status::Error(kErrorPathNotFound);
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::is_a_directory || ec == std::errc::read_only_file_system)
    return Status::Error(kErrorAccessDenied);
  if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large)
    return Status::Error(kErrorDiskFull);
#ifdef EDQUOT
  if (ec.category() == std::generic_category() && ec.value() == EDQUOT)
    return Status::Error(kErrorDiskFull);  // over the user's quota: no room for them
#endif
  if (ec == std::errc::file_exists) return Status::Error(kErrorAlreadyExists);
  if (ec == std::errc::directory_not_empty) return Status::Error(kErrorDirNotEmpty);
  if (ec == std::errc::cross_device_link) return Status::Error(kErrorNotSameDevice);
  // Opened without following, and a link stood at the name.
  if (ec == std::errc::too_many_symbolic_link_levels) return Status::Error(kErrorStoppedOnLink);
  return Status::Error(fallback);
}

std::error_code LastHostError() {
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Writes through the C library rather than a stream, so that a failure comes
// back with the host's own cause: a read-only file or folder (EACCES, EROFS)
// and a full disk (ENOSPC) are told apart. A link at the name is not
// followed (ELOOP), even one put there after the caller looked.
std::error_code WriteHostFile(const fs::path& path, const uint8_t* data, size_t size, bool append) {
  errno = 0;
#ifdef _WIN32
  std::FILE* f = _wfopen(path.c_str(), append ? L"ab" : L"wb");
#else
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) return LastHostError();
  std::FILE* f = fdopen(fd, append ? "ab" : "wb");
  if (!f) {
    const std::error_code ec = LastHostError();
    ::close(fd);
    return ec;
  }
#endif
  if (!f) return LastHostError();
  std::error_code ec;
  errno = 0;
  if (size != 0 && std::fwrite(data, 1, size, f) != size) ec = LastHostError();
  // Most hosts say a disk is full only when the buffer goes out.
  if (std::fflush(f) != 0 && !ec) ec = LastHostError();
  if (std::fclose(f) != 0 && !ec) ec = LastHostError();
  return ec;
}

DateTime WriteTimeOf(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return DateTime{};
  return ToDateTime(
      std::chrono::floor<std::chrono::milliseconds>(std::chrono::file_clock::to_sys(t)));
}

// A folder's listing stays valid while its modification time does. A time
// this close to now may still be shared by a change yet to come (the host's
// clock is coarse), so such a folder is listed afresh each time.
constexpr auto kSettled = std::chrono::seconds(2);

// Whether two resolved host paths are one entry. fs::equivalent cannot say on
// Windows hosts (libstdc++ sees every file there as inode 0), and the names
// differ at most in case, so the paths are compared as Windows would.
bool SameEntry(const fs::path& a, const fs::path& b) {
  std::u8string x = a.lexically_normal().u8string(), y = b.lexically_normal().u8string();
  return FoldEquals(std::string(x.begin(), x.end()), std::string(y.begin(), y.end()));
}

// Renames over an existing file, for hosts whose rename will not.
void RenameOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::rename(from, to, ec);
  if (ec == std::errc::file_exists) {
    std::error_code ignored;
    fs::remove(to, ignored);
    fs::rename(from, to, ec);
  }
}

// The temporary name CopyOver copies to.
fs::path CopyTemp(const fs::path& to) {
  fs::path temp = to;
  temp += u8".sim-copy";
  return temp;
}

// Copies through a temporary file beside the target, so that a failed copy
// leaves the old target, and keeps the write time as Windows does.
void CopyOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  const fs::path temp = CopyTemp(to);
  // Whatever a run left at the temporary name goes first (a link by itself),
  // so the copy makes a file of its own there.
  fs::remove(temp, ec);
  fs::copy_file(from, temp, fs::copy_options::none, ec);
  if (!ec) {
    std::error_code ignored;
    fs::last_write_time(temp, fs::last_write_time(from, ignored), ignored);
    RenameOver(temp, to, ec);
  }
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
  }
}

// The number of a Recycle Bin entry's folder ("12") or of its record
// ("12.info"); nothing for other names.
std::optional<size_t> BinNumber(std::string_view name) {
  if (name.size() > 5 && FoldEquals(name.substr(name.size() - 5), ".info")) name.remove_suffix(5);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != name.npos)
    return std::nullopt;
  return static_cast<size_t>(std::stoul(std::string(name)));
}

}  // namespace

void SimFileSystem::MountDrive(char letter, const fs::path& host) {
  Mount(std::string{letter, ':', '\\'}, host);
}

void SimFileSystem::Mount(std::string_view windows_folder, const fs::path& host) {
  auto prefix = ParseWinPath(windows_folder);
  if (!prefix) return;
  std::erase_if(mounts_, [&](const MountPoint& m) {
    return m.prefix.StartsWith(*prefix) && prefix->StartsWith(m.prefix);
  });
  mounts_.push_back({*prefix, host});
}

// A host entry whose name matches name case-insensitively, exact match first.
std::optional<fs::path> SimFileSystem::FindEntry(const fs::path& dir, std::string_view name) {
  fs::path exact = dir / HostPath(name);
  if (StatHost(exact)) return exact;
  auto dir_stat = StatHost(dir);
  if (!dir_stat || !dir_stat->is_dir) return std::nullopt;
  return FindFolded(dir, *dir_stat, name);
}

// A case-sensitive host needs a listing of the folder to find a name spelled
// in another case or to be sure it is missing; scans ask about many missing
// files in the same folders, and a batch of changes asks about every name it
// makes or moves, so listings are kept. One taken of a settled folder holds
// until the folder's time changes. One taken of a folder changed a moment
// ago holds only once the program's own changes are written into it
// (EndEdit), and then only for a while: another program's change landing in
// the same clock tick as one of ours leaves the time as it was, so the
// listing is taken afresh every kSettled (more for a folder whose listing
// takes long, so the listings stay a small part of the batch's time).
std::optional<fs::path> SimFileSystem::FindFolded(const fs::path& dir, const HostStat& dir_stat,
                                                  std::string_view name) {
  const auto now = std::chrono::system_clock::now();
  auto cached = folder_names_.find(dir.native());
  const bool current = cached != folder_names_.end() && cached->second.stamp == dir_stat.modified;
  if (!current ||
      !(cached->second.settled || (cached->second.own && now < cached->second.relist))) {
    std::vector<HostDirEntry> entries;
    if (!ListHostDir(dir, false, entries)) return std::nullopt;
    FolderNames fresh;
    fresh.stamp = dir_stat.modified;
    fresh.settled = now - dir_stat.modified >= kSettled;
    // A batch of our own changes goes on with the fresh listing.
    fresh.own = current && cached->second.own && !fresh.settled;
    fresh.by_folded.reserve(entries.size());
    for (auto& e : entries) {
      std::string folded = FoldUpper(e.name);
      if (!fresh.by_folded.emplace(folded, std::move(e.name)).second)
        fresh.ambiguous.insert(std::move(folded));
    }
    const auto took = std::chrono::system_clock::now() - now;
    fresh.relist = now + std::max<std::chrono::system_clock::duration>(kSettled, 32 * took);
    cached = folder_names_.insert_or_assign(dir.native(), std::move(fresh)).first;
  }
  auto found = cached->second.by_folded.find(FoldUpper(name));
  if (found == cached->second.by_folded.end()) return std::nullopt;
  return dir / HostPath(found->second);
}

SimFileSystem::FolderEdit SimFileSystem::BeginEdit(const fs::path& dir) {
  auto it = folder_names_.find(dir.native());
  if (it == folder_names_.end()) return {dir, false};
  const auto st = StatHost(dir);
  if (st && st->is_dir && st->modified == it->second.stamp) return {dir, true};
  folder_names_.erase(it);  // changed by someone else meanwhile
  return {dir, false};
}

void SimFileSystem::EndEdit(const FolderEdit& edit, std::initializer_list<fs::path> names) {
  auto it = folder_names_.find(edit.dir.native());
  if (it == folder_names_.end()) return;
  const auto st = edit.kept ? StatHost(edit.dir) : std::nullopt;
  if (!st || !st->is_dir) {
    folder_names_.erase(it);
    return;
  }
  FolderNames& kept = it->second;
  for (const fs::path& name : names) {
    const std::string host_name = HostName(name);
    std::string folded = FoldUpper(host_name);
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(edit.dir / name, ec));
    auto entry = kept.by_folded.find(folded);
    if (there) {
      if (entry == kept.by_folded.end())
        kept.by_folded.emplace(std::move(folded), host_name);
      else if (entry->second != host_name)
        kept.ambiguous.insert(std::move(folded));  // a second spelling, or the case changed
      continue;
    }
    if (entry == kept.by_folded.end() || entry->second != host_name) continue;
    if (kept.ambiguous.count(folded) != 0) {
      folder_names_.erase(it);  // which other spelling stays is for a listing to say
      return;
    }
    kept.by_folded.erase(entry);
  }
  kept.stamp = st->modified;
  kept.settled = false;
  kept.own = true;
}

void SimFileSystem::ForgetTree(const fs::path& dir) {
  folder_names_.erase(dir.native());
  auto below = dir.native();
  below += fs::path::preferred_separator;
  auto past = below;
  past.back() = static_cast<fs::path::value_type>(past.back() + 1);
  folder_names_.erase(folder_names_.lower_bound(below), folder_names_.lower_bound(past));
}

void SimFileSystem::ForgetUp(fs::path dir) {
  for (;;) {
    folder_names_.erase(dir.native());
    fs::path parent = dir.parent_path();
    if (parent == dir || parent.empty()) return;
    dir = std::move(parent);
  }
}

const SimFileSystem::MountPoint* SimFileSystem::FindMount(const WinPath& path) const {
  const MountPoint* best = nullptr;
  for (const auto& m : mounts_)
    if (path.StartsWith(m.prefix) && (!best || m.prefix.parts.size() > best->prefix.parts.size()))
      best = &m;
  return best;
}

bool SimFileSystem::IsVirtualFolder(const WinPath& path) const {
  for (const auto& m : mounts_)
    if (m.prefix.parts.size() > path.parts.size() && m.prefix.StartsWith(path)) return true;
  return false;
}

std::optional<SimFileSystem::Resolved> SimFileSystem::Resolve(std::string_view path) {
  auto r = Spell(path);
  if (r) FindOnHost(*r);
  return r;
}

std::optional<SimFileSystem::Resolved> SimFileSystem::Spell(std::string_view path) const {
  auto win = ParseWinPath(path, current_dir_);
  if (!win) return std::nullopt;
  const MountPoint* mount = FindMount(*win);
  if (!mount) return std::nullopt;
  Resolved r;
  r.win = std::move(*win);
  r.mount = mount;
  r.host = mount->host;
  for (size_t i = mount->prefix.parts.size(); i < r.win.parts.size(); ++i)
    r.host /= HostPath(r.win.parts[i]);
  return r;
}

void SimFileSystem::FindOnHost(Resolved& r) {
  const MountPoint* mount = r.mount;
  const size_t first = mount->prefix.parts.size();
  const size_t count = r.win.parts.size();

  // Most lookups use the names as the host spells them.
  fs::path direct = std::move(r.host);
  if (auto st = StatHost(direct)) {
    r.host = std::move(direct);
    r.exists = r.parent_exists = true;
    r.is_dir = st->is_dir;
    r.is_link = st->is_link && count > first;  // a mount point is no link
    return;
  }
  // Most misses are a last name missing from a folder spelled as the host
  // spells it; only that name needs the case-insensitive search.
  if (count == first) {
    r.host = std::move(direct);  // the mount's own folder is missing
    return;
  }
  fs::path cur = direct.parent_path();
  std::optional<HostStat> cur_stat = StatHost(cur);
  if (cur_stat && cur_stat->is_dir) {
    std::optional<fs::path> found = FindFolded(cur, *cur_stat, r.win.parts[count - 1]);
    r.parent_exists = true;
    if (found) {
      auto st = StatHost(*found);
      r.exists = st.has_value();
      r.is_dir = st && st->is_dir;
      r.is_link = st && st->is_link;
      r.host = std::move(*found);
    } else {
      r.host = std::move(direct);
    }
    return;
  }
  if (cur_stat) {
    r.host = std::move(direct);  // a file stands where the folder would be
    return;
  }

  // Up to the deepest folder the host has as spelled (every folder above it
  // is then spelled as the host spells it too), and from there down name by
  // name, case-insensitively.
  size_t depth = count - 1;  // cur holds parts [first, depth)
  while (!cur_stat && depth > first) {
    --depth;
    cur = cur.parent_path();
    cur_stat = StatHost(cur);
  }
  bool folder = cur_stat && cur_stat->is_dir;  // cur is an existing folder
  for (size_t i = depth; i < count; ++i) {
    const std::string& name = r.win.parts[i];
    std::optional<fs::path> found;
    if (folder)  // the name as spelled is known missing right below cur_stat's folder
      found = i == depth ? FindFolded(cur, *cur_stat, name) : FindEntry(cur, name);
    fs::path next = found ? *found : cur / HostPath(name);
    if (i + 1 < count) {
      auto next_stat = found ? StatHost(next) : std::nullopt;
      folder = next_stat && next_stat->is_dir;
    }
    cur = std::move(next);
  }
  r.host = std::move(cur);
  r.parent_exists = count > first && folder;
  auto st = r.parent_exists ? StatHost(r.host) : std::nullopt;
  r.exists = st.has_value();
  r.is_dir = st && st->is_dir;
  r.is_link = st && st->is_link;
}

std::optional<fs::path> SimFileSystem::ToHost(std::string_view path) {
  auto r = Resolve(path);
  if (!r) return std::nullopt;
  return r->host;
}

uint32_t SimFileSystem::AttributesOf(const Resolved& r) const {
  const uint32_t dir = r.is_dir ? kAttrDirectory : 0;
  // A host link shows as the reparse point Windows would have there.
  const uint32_t link = r.is_link ? kAttrReparsePoint : 0;
  if (!attributes_.empty()) {
    auto it = attributes_.find(r.win.Key());
    if (it != attributes_.end())
      return (it->second ? (it->second | dir) : (dir ? dir : kAttrNormal)) | link;
  }
  return (dir ? dir : kAttrArchive) | link;
}

bool SimFileSystem::IsDenied(const WinPath& path) const {
  for (const auto& d : denied_)
    if (path.StartsWith(d)) return true;
  return false;
}

bool SimFileSystem::IsReadOnly(const Resolved& r) const {
  return r.exists && !r.is_dir && (AttributesOf(r) & kAttrReadOnly);
}

Status SimFileSystem::CheckNoLink(const Resolved& r, bool entry_too) {
  if (PassesHostLink(r.mount->host, r.host)) return Status::Error(kErrorStoppedOnLink);
  if (entry_too && r.win.parts.size() > r.mount->prefix.parts.size() && IsHostLink(r.host))
    return Status::Error(kErrorStoppedOnLink);
  return Status::Ok();
}

Status SimFileSystem::CheckWritable(const Resolved& r) const {
  if (IsDenied(r.win)) return Status::Error(kErrorAccessDenied);
  if (Status s = CheckNoLink(r, true); !s.ok()) return s;
  if (IsLocked(r.win)) return Status::Error(kErrorSharingViolation);
  if (r.is_dir || IsReadOnly(r)) return Status::Error(kErrorAccessDenied);
  if (!r.exists && !r.parent_exists) return Status::Error(kErrorPathNotFound);
  return Status::Ok();
}

std::optional<uint32_t> SimFileSystem::GetAttributes(std::string_view path) {
  auto r = Resolve(path);
  if (!r) return std::nullopt;
  if (r->exists) return AttributesOf(*r);
  if (IsVirtualFolder(r->win)) return kAttrDirectory;
  return std::nullopt;
}

Status SimFileSystem::SetAttributes(std::string_view path, uint32_t attributes) {
  auto r = Resolve(path);
  if (!r || !r->exists) return Status::Error(kErrorFileNotFound);
  if (IsDenied(r->win)) return Status::Error(kErrorAccessDenied);
  if (Status s = CheckNoLink(*r, false); !s.ok()) return s;
  attributes_[r->win.Key()] = attributes & ~(kAttrDirectory | kAttrNormal | kAttrReparsePoint);
  return Status::Ok();
}

bool SimFileSystem::ForEachEntry(std::string_view dir,
                                 const std::function<bool(const DirEntry&)>& visit) {
  return ListFolder(dir, true, visit);
}

bool SimFileSystem::ForEachEntryBrief(std::string_view dir,
                                      const std::function<bool(const DirEntry&)>& visit) {
  return ListFolder(dir, false, visit);
}

bool SimFileSystem::ListFolder(std::string_view dir, bool details,
                               const std::function<bool(const DirEntry&)>& visit) {
  auto r = Spell(dir);
  if (!r || IsDenied(r->win)) return false;
  // A folder spelled as the host spells it lists at once; only a failure
  // needs the case-insensitive search.
  std::vector<HostDirEntry> host;
  if (ListHostDir(r->host, details, host)) {
    r->exists = r->is_dir = true;
  } else {
    FindOnHost(*r);
    bool is_virtual = !r->exists && IsVirtualFolder(r->win);
    if (!is_virtual && !r->is_dir) return false;
    if (r->exists && !ListHostDir(r->host, details, host)) return false;
  }

  std::vector<DirEntry> entries;
  entries.reserve(host.size());
  Resolved child;
  child.exists = true;
  for (auto& h : host) {
    DirEntry e;
    e.name = std::move(h.name);
    child.is_dir = h.is_dir;
    if (!attributes_.empty()) {
      child.win = r->win;
      child.win.parts.push_back(e.name);
    }
    e.attributes = AttributesOf(child) | (h.is_link ? kAttrReparsePoint : 0);
    e.size = h.size;
    if (h.write_time) e.write_time = ToDateTime(*h.write_time);
    entries.push_back(std::move(e));
  }
  // Mounted folders show in their parent even where the host has no folder.
  for (const auto& m : mounts_) {
    if (m.prefix.parts.size() <= r->win.parts.size() || !m.prefix.StartsWith(r->win)) continue;
    const std::string& name = m.prefix.parts[r->win.parts.size()];
    bool listed = std::any_of(entries.begin(), entries.end(),
                              [&](const DirEntry& e) { return FoldEquals(e.name, name); });
    if (!listed) entries.push_back({name, kAttrDirectory, 0, WriteTimeOf(m.host)});
  }
  // NTFS lists a folder in upper-cased name order; the host order is arbitrary.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return FoldCompare(a.name, b.name) < 0; });
  for (const auto& e : entries)
    if (!visit(e)) break;
  return true;
}

std::optional<uint64_t> SimFileSystem::FileSize(std::string_view path) {
  auto r = Resolve(path);
  if (!r || !r->exists || r->is_dir) return std::nullopt;
  std::error_code ec;
  auto size = fs::file_size(r->host, ec);
  if (ec) return std::nullopt;
  return size;
}

std::optional<std::vector<uint8_t>> SimFileSystem::ReadLimited(std::string_view path,
                                                               uint64_t max_bytes, Status* error) {
  Status status;
  auto r = Resolve(path);
  if (!r || !r->exists)
    status = Status::Error(r && !r->parent_exists ? kErrorPathNotFound : kErrorFileNotFound);
  else if (r->is_dir || IsDenied(r->win))
    status = Status::Error(r->is_dir ? kErrorBadFileType : kErrorAccessDenied);
  else if (IsLocked(r->win))
    status = Status::Error(kErrorSharingViolation);
  std::optional<std::vector<uint8_t>> data;
  if (status.ok()) data = ReadRegularHostFile(r->host, max_bytes, status);
  if (error) *error = status;
  return data;
}

Status SimFileSystem::WriteBytes(std::string_view path, const std::vector<uint8_t>& data,
                                 bool append) {
  auto r = Resolve(path);
  if (!r) return Status::Error(kErrorPathNotFound);
  if (Status s = CheckWritable(*r); !s.ok()) return s;
  // Every byte written takes room, whatever it replaces: a simple model of a
  // disk that fills up, and one that never lets a rewrite in place succeed by
  // luck.
  const uint64_t room = Room(r->win);
  if (room == 0) return Status::Error(kErrorDiskFull);
  const size_t fits = static_cast<size_t>(std::min<uint64_t>(room, data.size()));
  const FolderEdit edit = r->exists ? FolderEdit{} : BeginEdit(r->host.parent_path());
  const std::error_code ec = WriteHostFile(r->host, data.data(), fits, append);
  if (!r->exists) EndEdit(edit, {r->host.filename()});
  if (!r->exists) attributes_.erase(r->win.Key());  // left over from an earlier file
  if (ec) return FromHostError(ec, kErrorWriteFault);
  UseRoom(r->win, fits);
  if (fits < data.size()) return Status::Error(kErrorDiskFull);
  return Status::Ok();
}

Status SimFileSystem::WriteFile(std::string_view path, const std::vector<uint8_t>& data) {
  return WriteBytes(path, data, false);
}

Status SimFileSystem::AppendFile(std::string_view path, const std::vector<uint8_t>& data) {
  return WriteBytes(path, data, true);
}

Status SimFileSystem::CopyFile(std::string_view from, std::string_view to, bool overwrite) {
  auto f = Resolve(from);
  if (!f || !f->exists) return Status::Error(kErrorFileNotFound);
  if (f->is_dir || IsDenied(f->win)) return Status::Error(kErrorAccessDenied);
  if (IsLocked(f->win)) return Status::Error(kErrorSharingViolation);
  auto t = Resolve(to);
  if (!t) return Status::Error(kErrorPathNotFound);
  if (t->exists && !overwrite) return Status::Error(kErrorFileExists);
  if (Status s = CheckWritable(*t); !s.ok()) return s;
  if (t->exists && SameEntry(f->host, t->host))
    return Status::Error(kErrorSharingViolation);  // the source is open for reading
  std::error_code ec;
  uint64_t size = fs::file_size(f->host, ec);
  if (ec) size = 0;
  if (IsFull(t->win) || size > Room(t->win)) return Status::Error(kErrorDiskFull);
  const FolderEdit edit = BeginEdit(t->host.parent_path());
  CopyOver(f->host, t->host, ec);
  EndEdit(edit, {t->host.filename(), CopyTemp(t->host).filename()});
  if (ec) return FromHostError(ec, kErrorAccessDenied);
  UseRoom(t->win, size);
  // Windows copies the attributes along with the data.
  auto it = attributes_.find(f->win.Key());
  if (it != attributes_.end())
    attributes_[t->win.Key()] = it->second;
  else
    attributes_.erase(t->win.Key());
  return Status::Ok();
}

Status SimFileSystem::MoveFile(std::string_view from, std::string_view to) {
  auto f = Resolve(from);
  if (!f || !f->exists) return Status::Error(kErrorFileNotFound);
  if (IsDenied(f->win)) return Status::Error(kErrorAccessDenied);
  if (IsLocked(f->win)) return Status::Error(kErrorSharingViolation);
  auto t = Resolve(to);
  if (!t) return Status::Error(kErrorPathNotFound);
  if (IsDenied(t->win)) return Status::Error(kErrorAccessDenied);
  if (IsLocked(t->win)) return Status::Error(kErrorSharingViolation);
  // A link itself is renamed, and a link at the target replaced; neither
  // path may pass through one.
  if (Status s = CheckNoLink(*f, false); !s.ok()) return s;
  if (Status s = CheckNoLink(*t, false); !s.ok()) return s;
  if (f->is_dir && t->win.StartsWith(f->win) && !f->win.StartsWith(t->win))
    return Status::Error(kErrorAccessDenied);  // into itself
  std::error_code ec;
  fs::path target = t->host;
  if (t->exists) {
    if (SameEntry(f->host, t->host)) {
      target = f->host.parent_path() / HostPath(t->win.parts.back());  // a change of case
    } else {
      if (f->is_dir || t->is_dir) return Status::Error(kErrorAlreadyExists);
      if (IsReadOnly(*t)) return Status::Error(kErrorAccessDenied);
    }
  } else if (!t->parent_exists) {
    return Status::Error(kErrorPathNotFound);
  }
  if (target == f->host) return Status::Ok();
  fs::path passing = f->host;
  passing += u8".sim-rename";
  const FolderEdit from_edit = BeginEdit(f->host.parent_path());
  const FolderEdit to_edit = BeginEdit(target.parent_path());
  if (SameEntry(f->host, target)) {
    // Only the case changes. Some hosts ignore a direct rename to the same
    // name in other case, so it goes through a passing name.
    fs::rename(f->host, passing, ec);
    if (!ec) fs::rename(passing, target, ec);
  } else {
    RenameOver(f->host, target, ec);
  }
  if (ec == std::errc::cross_device_link && !f->is_dir && !f->is_link) {
    if (IsFull(t->win)) return Status::Error(kErrorDiskFull);
    ec.clear();
    CopyOver(f->host, target, ec);
    if (!ec) fs::remove(f->host, ec);
  }
  EndEdit(from_edit, {f->host.filename(), passing.filename()});
  EndEdit(to_edit, {target.filename(), CopyTemp(target).filename()});
  if (f->is_dir) {
    ForgetTree(f->host);
    ForgetTree(target);
  }
  if (ec) return FromHostError(ec, kErrorAccessDenied);
  auto it = attributes_.find(f->win.Key());
  if (it != attributes_.end()) {
    uint32_t a = it->second;
    attributes_.erase(it);
    attributes_[t->win.Key()] = a;
  }
  return Status::Ok();
}

Status SimFileSystem::DeleteFile(std::string_view path) {
  auto r = Resolve(path);
  if (!r || !r->exists) return Status::Error(kErrorFileNotFound);
  if (r->is_dir || IsDenied(r->win) || IsReadOnly(*r)) return Status::Error(kErrorAccessDenied);
  if (IsLocked(r->win)) return Status::Error(kErrorSharingViolation);
  if (Status s = CheckNoLink(*r, false); !s.ok()) return s;  // a link itself goes
  std::error_code ec;
  const FolderEdit edit = BeginEdit(r->host.parent_path());
  fs::remove(r->host, ec);
  EndEdit(edit, {r->host.filename()});
  if (ec) return FromHostError(ec, kErrorAccessDenied);
  attributes_.erase(r->win.Key());
  return Status::Ok();
}

Status SimFileSystem::CreateDirectory(std::string_view path) {
  auto r = Resolve(path);
  if (!r) return Status::Error(kErrorPathNotFound);
  if (IsDenied(r->win)) return Status::Error(kErrorAccessDenied);
  if (r->exists) return r->is_dir ? Status::Ok() : Status::Error(kErrorAlreadyExists);
  if (Status s = CheckNoLink(*r, true); !s.ok()) return s;
  std::error_code ec;
  // Below a folder that is there the new one is one more name of it; further
  // up, the folders made on the way are not followed name by name.
  const FolderEdit edit = r->parent_exists ? BeginEdit(r->host.parent_path()) : FolderEdit{};
  fs::create_directories(r->host, ec);
  if (r->parent_exists)
    EndEdit(edit, {r->host.filename()});
  else
    ForgetUp(r->host);
  ForgetTree(r->host);
  // A file standing in the way leaves the path not found; a folder that may
  // not be written says access denied.
  if (ec == std::errc::file_exists) return Status::Error(kErrorPathNotFound);
  if (ec) return FromHostError(ec, kErrorPathNotFound);
  attributes_.erase(r->win.Key());
  return Status::Ok();
}

Status SimFileSystem::RemoveDirectory(std::string_view path) {
  auto r = Resolve(path);
  if (!r || !r->exists) return Status::Error(kErrorFileNotFound);
  if (!r->is_dir) return Status::Error(kErrorDirectoryName);
  if (IsDenied(r->win)) return Status::Error(kErrorAccessDenied);
  for (const auto& m : mounts_)
    if (m.prefix.StartsWith(r->win)) return Status::Error(kErrorAccessDenied);  // a mount point
  if (Status s = CheckNoLink(*r, false); !s.ok()) return s;
  std::error_code ec;
  // A link goes by itself, as a junction does on Windows.
  if (!fs::is_symlink(r->host, ec) && !fs::is_empty(r->host, ec))
    return Status::Error(kErrorDirNotEmpty);
  const FolderEdit edit = BeginEdit(r->host.parent_path());
  fs::remove(r->host, ec);
  EndEdit(edit, {r->host.filename()});
  ForgetTree(r->host);
  if (ec) return FromHostError(ec, kErrorAccessDenied);
  attributes_.erase(r->win.Key());
  return Status::Ok();
}

Status SimFileSystem::DeleteTree(std::string_view dir) {
  // Host links list as plain folders; the walk must not go through one.
  if (auto r = Resolve(dir); r && r->exists && r->is_dir) {
    if (Status s = CheckNoLink(*r, false); !s.ok()) return s;
    if (r->is_link) return RemoveDirectory(dir);
  }
  return FileSystem::DeleteTree(dir);
}

Status SimFileSystem::DeleteToRecycleBin(std::string_view path) {
  auto r = Resolve(path);
  if (!r || !r->exists) return Status::Error(kErrorFileNotFound);
  if (r->win.IsRoot() || IsDenied(r->win)) return Status::Error(kErrorAccessDenied);
  if (IsLocked(r->win)) return Status::Error(kErrorSharingViolation);
  for (const auto& m : mounts_)
    if (m.prefix.StartsWith(r->win)) return Status::Error(kErrorAccessDenied);  // a mount point
  if (Status s = CheckNoLink(*r, false); !s.ok()) return s;  // a link itself goes
  const std::string bin = std::string(1, r->win.drive) + ":\\$Recycle.Bin";
  if (r->win.StartsWith(*ParseWinPath(bin))) return Status::Error(kErrorAccessDenied);
  std::string folder;
  size_t& next = next_bin_number_[r->win.drive];
  if (next == 0) {
    // The first deletion of a run goes past the highest number the bin has,
    // so the bin's order stays the order of deletion.
    next = 1;
    ForEachEntryBrief(bin, [&](const DirEntry& e) {
      if (auto number = BinNumber(e.name)) next = std::max(next, *number + 1);
      return true;
    });
  }
  size_t n = next;
  for (;; ++n) {
    folder = JoinPath(bin, std::to_string(n));
    if (!Exists(folder) && !Exists(folder + ".info")) break;
  }
  if (Status s = CreateDirectory(folder); !s.ok()) return s;
  const std::string original = r->win.Text();
  const std::string stored = JoinPath(folder, r->win.parts.back());
  const Status moved = MoveFile(original, stored);
  if (!moved.ok()) {
    RemoveDirectory(folder);
    return moved;
  }
  next = n + 1;
  WriteText(folder + ".info", original);
  return Status::Ok();
}

std::vector<SimFileSystem::RecycledItem> SimFileSystem::recycled() {
  std::vector<RecycledItem> items;
  std::set<char> drives;
  for (const auto& m : mounts_)
    if (m.prefix.parts.empty()) drives.insert(m.prefix.drive);
  for (char drive : drives) {
    const std::string bin = std::string(1, drive) + ":\\$Recycle.Bin";
    std::vector<std::pair<unsigned long, std::string>> numbered;
    ForEachEntryBrief(bin, [&](const DirEntry& e) {
      const auto number = BinNumber(e.name);
      if (!e.is_directory() || !number || e.name.find('.') != std::string::npos) return true;
      numbered.emplace_back(*number, JoinPath(bin, e.name));
      return true;
    });
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [number, folder] : numbered) {
      auto info = ReadFile(folder + ".info");
      if (!info) continue;
      const std::string original(info->begin(), info->end());
      items.push_back({original, JoinPath(folder, ExtractFileName(original))});
    }
  }
  return items;
}

Status SimFileSystem::RestoreRecycled(std::string_view stored) {
  // "X:\$Recycle.Bin\N\name", with the original path in "N.info": read at
  // once, so putting many items back does not list the bin for each.
  const auto win = ParseWinPath(stored, current_dir_);
  if (!win || win->parts.size() != 3 || !FoldEquals(win->parts[0], "$Recycle.Bin") ||
      !BinNumber(win->parts[1]) || win->parts[1].find('.') != std::string::npos)
    return Status::Error(kErrorFileNotFound);
  const std::string folder =
      JoinPath(std::string(1, win->drive) + ":\\$Recycle.Bin", win->parts[1]);
  const auto info = ReadFile(folder + ".info");
  if (!info || !DirectoryExists(folder)) return Status::Error(kErrorFileNotFound);
  const std::string original(info->begin(), info->end());
  const std::string item = JoinPath(folder, ExtractFileName(original));
  if (!FoldEquals(ExtractFileName(original), win->parts[2]))
    return Status::Error(kErrorFileNotFound);
  if (Exists(original)) return Status::Error(kErrorAlreadyExists);
  if (Status s = CreateDirectory(ExtractFileDir(original)); !s.ok()) return s;
  if (Status s = MoveFile(item, original); !s.ok()) return s;
  RemoveDirectory(folder);
  DeleteFile(folder + ".info");
  return Status::Ok();
}

Status SimFileSystem::EmptyRecycleBin() {
  Status first;
  for (const auto& m : mounts_) {
    if (!m.prefix.parts.empty()) continue;
    const std::string bin = std::string(1, m.prefix.drive) + ":\\$Recycle.Bin";
    if (!DirectoryExists(bin)) continue;
    const Status s = DeleteTree(bin);  // a bin that is a link goes by itself
    if (!s.ok() && first.ok()) first = s;
  }
  next_bin_number_.clear();
  return first;
}

Status SimFileSystem::OverwriteFile(std::string_view path, uint64_t offset,
                                    const std::vector<uint8_t>& data) {
  Status opened;
  auto out = OpenForOverwrite(path, &opened);
  if (!out) return opened;
  return out->Write(offset, data);
}

std::optional<FileVersionInfo> SimFileSystem::VersionInfo(std::string_view path) {
  if (versions_.empty()) return std::nullopt;
  auto r = Resolve(path);
  if (!r || !r->exists || r->is_dir) return std::nullopt;
  auto it = versions_.find(r->win.Key());
  if (it == versions_.end()) return std::nullopt;
  return it->second;
}

// Holds the host file open; a write past the end asks the drive for room.
// The file is opened without following a link at its name, and what the
// handle holds is checked, not the name: a regular file with no other name.
class SimOverwriter final : public FileOverwriter {
 public:
  SimOverwriter(SimFileSystem& files, WinPath win, std::filesystem::path host)
      : files_(files), win_(std::move(win)), host_(std::move(host)) {}
  ~SimOverwriter() override {
#ifndef _WIN32
    if (fd_ >= 0) ::close(fd_);
#endif
  }

  Status Open() {
#ifndef _WIN32
    fd_ = ::open(host_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) return FromHostError(LastHostError(), kErrorAccessDenied);
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return Status::Error(kErrorAccessDenied);
    if (st.st_nlink > 1) return Status::Error(kErrorTooManyLinks);
#else
    std::error_code ec;
    if (fs::hard_link_count(host_, ec) > 1 && !ec) return Status::Error(kErrorTooManyLinks);
    out_.open(host_, std::ios::binary | std::ios::in | std::ios::out);
    if (!out_.is_open()) return Status::Error(kErrorAccessDenied);
#endif
    return Status::Ok();
  }

  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    const uint64_t size = Size();
    const uint64_t growth = offset + data.size() > size ? offset + data.size() - size : 0;
    if (growth > files_.Room(win_)) return Status::Error(kErrorDiskFull);
#ifndef _WIN32
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t n =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (n <= 0) return FromHostError(LastHostError(), kErrorDiskFull);
      done += static_cast<size_t>(n);
    }
#else
    out_.seekp(static_cast<std::streamoff>(offset));
    out_.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    if (!out_) return Status::Error(kErrorDiskFull);
#endif
    files_.UseRoom(win_, growth);
    return Status::Ok();
  }

  Status Flush() override {
#ifdef _WIN32
    out_.flush();
    if (!out_) return Status::Error(kErrorDiskFull);
#endif
    if (files_.record_flushes_) {
      std::vector<uint8_t> content(static_cast<size_t>(Size()));
#ifndef _WIN32
      const ssize_t n = ::pread(fd_, content.data(), content.size(), 0);
      content.resize(n > 0 ? static_cast<size_t>(n) : 0);
#else
      std::ifstream in(host_, std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#endif
      files_.flushes_.push_back({win_.Text(), std::move(content)});
    }
    return Status::Ok();
  }

 private:
  uint64_t Size() {
#ifndef _WIN32
    struct stat st {};
    return fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
#else
    out_.flush();
    std::error_code ec;
    const auto size = fs::file_size(host_, ec);
    return ec ? 0 : size;
#endif
  }

  SimFileSystem& files_;
  WinPath win_;
  std::filesystem::path host_;
#ifndef _WIN32
  int fd_ = -1;
#else
  std::fstream out_;
#endif
};

std::unique_ptr<FileOverwriter> SimFileSystem::OpenForOverwrite(std::string_view path,
                                                                Status* error) {
  auto fail = [error](uint32_t code) -> std::unique_ptr<FileOverwriter> {
    if (error) *error = Status::Error(code);
    return nullptr;
  };
  auto r = Resolve(path);
  if (!r || !r->exists) return fail(kErrorFileNotFound);
  if (Status s = CheckWritable(*r); !s.ok()) return fail(s.error);
  auto out = std::make_unique<SimOverwriter>(*this, r->win, r->host);
  if (Status s = out->Open(); !s.ok()) return fail(s.error);
  if (error) *error = Status::Ok();
  return out;
}

Status SimFileSystem::RenameNew(std::string_view from, std::string_view to) {
  auto f = Resolve(from);
  auto t = Resolve(to);
  if (f && f->exists && t && t->exists && !SameEntry(f->host, t->host))
    return Status::Error(kErrorAlreadyExists);
  return MoveFile(from, to);
}

void SimFileSystem::LockFile(std::string_view path, bool locked) {
  auto win = ParseWinPath(path, current_dir_);
  if (!win) return;
  if (locked)
    locked_.insert(win->Key());
  else
    locked_.erase(win->Key());
}

namespace {
char UpperDrive(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
}
}  // namespace

void SimFileSystem::SetDiskFull(char letter, bool full) {
  if (full)
    room_[UpperDrive(letter)] = 0;
  else
    room_.erase(UpperDrive(letter));
}

void SimFileSystem::SetFreeSpace(char letter, uint64_t bytes) {
  room_[UpperDrive(letter)] = bytes;
}

uint64_t SimFileSystem::Room(const WinPath& path) const {
  if (room_.empty()) return std::numeric_limits<uint64_t>::max();
  auto it = room_.find(path.drive);
  return it == room_.end() ? std::numeric_limits<uint64_t>::max() : it->second;
}

void SimFileSystem::UseRoom(const WinPath& path, uint64_t bytes) {
  auto it = room_.find(path.drive);
  if (it != room_.end()) it->second -= std::min(it->second, bytes);
}

void SimFileSystem::DenyAccess(std::string_view path, bool denied) {
  auto win = ParseWinPath(path, current_dir_);
  if (!win) return;
  std::erase_if(denied_, [&](const WinPath& d) { return d.Key() == win->Key(); });
  if (denied) denied_.push_back(*win);
}

Status SimFileSystem::PlantFile(std::string_view path, std::string_view content) {
  auto win = ParseWinPath(path, current_dir_);
  if (!win || win->IsRoot()) return Status::Error(kErrorPathNotFound);
  WinPath dir = *win;
  dir.parts.pop_back();
  if (Status s = CreateDirectory(dir.Text()); !s.ok()) return s;
  return WriteText(win->Text(), content);
}

Status SimFileSystem::SetWriteTime(std::string_view path, const DateTime& local_time) {
  auto r = Resolve(path);
  if (!r || !r->exists) return Status::Error(kErrorFileNotFound);
  std::error_code ec;
  fs::last_write_time(r->host, std::chrono::file_clock::from_sys(ToTimePoint(local_time)), ec);
  return FromHostError(ec, kErrorAccessDenied);
}

void SimFileSystem::SetVersionInfo(std::string_view path, FileVersionInfo info) {
  auto win = ParseWinPath(path, current_dir_);
  if (win) versions_[win->Key()] = std::move(info);
}

std::optional<std::string> SimFileSystem::ShortcutTarget(std::string_view lnk_path) {
  return ReadLinkTarget(*this, lnk_path);
}

}  // namespace corvane::platform::sim
