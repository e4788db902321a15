#include "platform/sim/host_dir.h"

#include <system_error>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;
using std::chrono::nanoseconds;
using std::chrono::sys_time;

#ifndef _WIN32

sys_time<nanoseconds> ModifiedOf(const struct stat& st) {
  return sys_time<nanoseconds>(std::chrono::seconds(st.st_mtim.tv_sec) +
                               nanoseconds(st.st_mtim.tv_nsec));
}

// The entry's details from one call relative to the open folder; a link
// whose target is gone is described by the link itself.
void Examine(int dir_fd, HostDirEntry& e) {
  struct stat st {};
  if (fstatat(dir_fd, e.name.c_str(), &st, 0) != 0 &&
      fstatat(dir_fd, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return;
  e.is_dir = S_ISDIR(st.st_mode);
  e.size = e.is_dir ? 0 : static_cast<uint64_t>(st.st_size);
  e.write_time = std::chrono::floor<std::chrono::milliseconds>(ModifiedOf(st));
}

#endif

}  // namespace

#ifndef _WIN32

bool ListHostDir(const fs::path& dir, bool details, std::vector<HostDirEntry>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  const int fd = dirfd(d);
  while (const dirent* ent = readdir(d)) {
    const char* n = ent->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    HostDirEntry e;
    e.name = n;
    e.is_link = ent->d_type == DT_LNK;
    if (ent->d_type == DT_UNKNOWN) {
      struct stat st {};
      e.is_link = fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    }
    if (details || ent->d_type == DT_UNKNOWN || ent->d_type == DT_LNK) {
      Examine(fd, e);
      if (!details) {
        e.size = 0;
        e.write_time.reset();
      }
    } else {
      e.is_dir = ent->d_type == DT_DIR;
    }
    out.push_back(std::move(e));
  }
  closedir(d);
  return true;
}

std::optional<HostStat> StatHost(const fs::path& path) {
  // The entry itself first: only a link needs the second call.
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISLNK(st.st_mode)) return HostStat{S_ISDIR(st.st_mode), false, ModifiedOf(st)};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;  // a link to nothing
  return HostStat{S_ISDIR(st.st_mode), true, ModifiedOf(st)};
}

bool IsHostLink(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

#else

bool ListHostDir(const fs::path& dir, bool details, std::vector<HostDirEntry>& out) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    HostDirEntry e;
    const std::u8string name = it->path().filename().u8string();
    e.name.assign(name.begin(), name.end());
    std::error_code entry_ec;
    e.is_dir = it->is_directory(entry_ec);
    e.is_link = it->is_symlink(entry_ec);
    if (details) {
      if (!e.is_dir) e.size = it->file_size(entry_ec);
      const auto t = it->last_write_time(entry_ec);
      if (!entry_ec)
        e.write_time =
            std::chrono::floor<std::chrono::milliseconds>(std::chrono::file_clock::to_sys(t));
    }
    out.push_back(std::move(e));
  }
  return !ec;
}

std::optional<HostStat> StatHost(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) return std::nullopt;
  const auto t = fs::last_write_time(path, ec);
  return HostStat{
      fs::is_directory(status), IsHostLink(path),
      ec ? sys_time<nanoseconds>{}
         : std::chrono::time_point_cast<nanoseconds>(std::chrono::file_clock::to_sys(t))};
}

bool IsHostLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

#endif

bool PassesHostLink(const fs::path& base, const fs::path& path) {
  const fs::path below = path.lexically_relative(base);
  if (below.empty() || *below.begin() == "..") return false;
  fs::path cur = base;
  auto last = below.end();
  --last;
  for (auto it = below.begin(); it != last; ++it) {
    cur /= *it;
    if (IsHostLink(cur)) return true;
  }
  return false;
}

}  // namespace corvane::platform::sim
