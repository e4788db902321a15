#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace corvane::platform::sim {

// An exclusive hold on a machine folder for one run that writes it, so two
// runs cannot load the same registry and each save over the other's work.
// The hold is the operating system's lock on "machine.lock" in the folder:
// it ends with the run, however the run ends, so a lock file left by a
// process that died holds nothing. The file names the holder while held.
class FolderLock {
 public:
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // nullptr with error set when another run holds the folder or the lock
  // file cannot be made.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& dir, std::string& error);

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

inline constexpr const char* kFolderLockFileName = "machine.lock";

// The hold a run that may write a machine folder takes (a FolderLock). A
// folder that cannot be written at all (read-only, or not the user's) needs
// none, since no run can change it: then the hold holds nothing and error
// says why the folder cannot be written, so a run that only reads can go on
// and keep nothing. nullptr with error set when another run holds the folder.
std::shared_ptr<void> HoldMachineFolder(const std::filesystem::path& dir, std::string& error);

}  // namespace corvane::platform::sim
