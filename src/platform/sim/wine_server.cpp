/*
 * Detects a live wineserver for a prefix. The prefix's device and inode give the server folder
 * name. Then, in each wine- or .wine-<uid> folder under tmp_root that the current user owns, it
 * checks whether some process holds a lock on that folder's lock file. Windows builds return
 * false.
 */
#include "platform/sim/wine_server.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>
#endif

namespace corvane::platform::sim {

#ifndef _WIN32
namespace {

namespace fs = std::filesystem;

bool OwnedByUs(const fs::path& dir) {
  struct stat st;
  // lstat is used so a symbolic link is never taken for the folder itself, and the owner must
  // match the real user id.
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Another process holds a lock on the file.
bool LockHeld(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_GETLK only tests for a write lock and never takes one. l_type comes back as F_UNLCK when
  // nothing would block it. A file that fails to open, whether absent or a link refused by
  // O_NOFOLLOW, counts as unlocked.
  bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace

bool WineServerRunning(const fs::path& prefix, const fs::path& tmp_root) {
  struct stat st;
  if (::stat(prefix.c_str(), &st) != 0) return false;
  char name[64];
  std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  const std::string classic = ".wine-" + std::to_string(::getuid());
  std::error_code ec;
  for (fs::directory_iterator it(tmp_root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // rfind with position 0 tests only whether the name begins with "wine-".
    if (entry != classic && entry.rfind("wine-", 0) != 0) continue;
    if (!OwnedByUs(it->path())) continue;
    if (LockHeld(it->path() / name / "lock")) return true;
  }
  return false;
}

#else

bool WineServerRunning(const std::filesystem::path&, const std::filesystem::path&) {
  return false;
}

#endif

}  // namespace corvane::platform::sim
