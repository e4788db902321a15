#include "platform/sim/folder_lock.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

#include <cerrno>
#include <cstring>

namespace corvane::platform::sim {

#ifndef _WIN32

namespace {

// The file's text becomes `text`. Only the message to a refused run reads it.
bool Rewrite(int fd, const std::string& text) {
  return ftruncate(fd, 0) == 0 &&
         pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

FolderLock::~FolderLock() {
  // Emptied before the lock goes, so the file never names a run that ended.
  [[maybe_unused]] const bool emptied = Rewrite(fd_, "");
  flock(fd_, LOCK_UN);
  close(fd_);
}

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path file = dir / kFolderLockFileName;
  // A link at the name is not followed (the run writes the file), and what
  // the handle holds is checked, not the name: only a file of the folder's
  // own, with no other name, is written.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = std::string(kFolderLockFileName) +
            (errno == ELOOP ? ": is a link, and nothing is written through one; remove it"
                            : std::string(": cannot be made: ") + std::strerror(errno));
    return nullptr;
  }
  struct stat st {};
  const char* refused = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    refused = ": is not a regular file; remove it";
  else if (st.st_nlink > 1)
    refused = ": has other names (hard links) whose data it would overwrite; remove it";
  if (refused) {
    close(fd);
    error = std::string(kFolderLockFileName) + refused;
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char holder[64] = {};
    const ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
    std::string who(holder, n > 0 ? static_cast<size_t>(n) : 0);
    while (!who.empty() && (who.back() == '\n' || who.back() == '\r')) who.pop_back();
    close(fd);
    error = "the machine folder is in use by another run" +
            (who.empty() ? std::string() : " (" + who + ")") + "; try again when it has ended";
    return nullptr;
  }
  [[maybe_unused]] const bool named = Rewrite(fd, "process " + std::to_string(getpid()) + "\n");
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

std::shared_ptr<void> HoldMachineFolder(const std::filesystem::path& dir, std::string& error) {
  error.clear();
  if (std::shared_ptr<void> lock = FolderLock::Take(dir, error)) return lock;
  if (access(dir.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS && errno != EPERM))
    return nullptr;
  error = "the machine folder cannot be written (" + std::string(std::strerror(errno)) + ")";
  return std::make_shared<int>(0);
}

#else

std::shared_ptr<void> HoldMachineFolder(const std::filesystem::path& dir, std::string& error) {
  error.clear();
  return FolderLock::Take(dir, error);
}

// Windows hosts run the live machine; a machine folder there is not locked.
FolderLock::~FolderLock() = default;

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path&, std::string&) {
  return std::unique_ptr<FolderLock>(new FolderLock(-1));
}

#endif

}  // namespace corvane::platform::sim
