#include "platform/sim/host_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace corvane::platform::sim {
namespace {

#ifdef _WIN32
using StatBuf = struct _stat64;
int StatPath(const std::filesystem::path& p, StatBuf& st) {
  return _wstat64(p.c_str(), &st);
}
int OpenRead(const std::filesystem::path& p) {
  return _wopen(p.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int StatOpen(int fd, StatBuf& st) {
  return _fstat64(fd, &st);
}
bool IsRegular(const StatBuf& st) {
  return (st.st_mode & _S_IFMT) == _S_IFREG;
}
long ReadSome(int fd, uint8_t* data, size_t size) {
  return _read(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
void CloseFile(int fd) {
  _close(fd);
}
#else
using StatBuf = struct stat;
int StatPath(const std::filesystem::path& p, StatBuf& st) {
  return ::stat(p.c_str(), &st);
}
// Non-blocking: a pipe swapped in after the check must not hold the open.
int OpenRead(const std::filesystem::path& p) {
  return ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}
int StatOpen(int fd, StatBuf& st) {
  return ::fstat(fd, &st);
}
bool IsRegular(const StatBuf& st) {
  return S_ISREG(st.st_mode);
}
long ReadSome(int fd, uint8_t* data, size_t size) {
  return static_cast<long>(::read(fd, data, std::min<size_t>(size, size_t{1} << 30)));
}
void CloseFile(int fd) {
  ::close(fd);
}
#endif

Status FromErrno(int code) {
  switch (code) {
    case ENOENT:
      return Status::Error(kErrorFileNotFound);
    case ENOTDIR:
      return Status::Error(kErrorPathNotFound);
    case EISDIR:
    case ENXIO:
    case ENODEV:
      return Status::Error(kErrorBadFileType);
    default:
      return Status::Error(kErrorAccessDenied);
  }
}

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { CloseFile(fd_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

std::optional<std::vector<uint8_t>> ReadRegularHostFile(const std::filesystem::path& path,
                                                        uint64_t max_bytes, Status& error) {
  error = Status::Ok();
  // A device is not even opened: opening some has effects of its own.
  StatBuf st{};
  if (StatPath(path, st) != 0) {
    error = FromErrno(errno);
    return std::nullopt;
  }
  if (!IsRegular(st)) {
    error = Status::Error(kErrorBadFileType);
    return std::nullopt;
  }
  const int fd = OpenRead(path);
  if (fd < 0) {
    error = FromErrno(errno);
    return std::nullopt;
  }
  FileCloser closer(fd);
  // What is held now is what counts: the name may have been swapped meanwhile.
  if (StatOpen(fd, st) != 0 || !IsRegular(st)) {
    error = Status::Error(kErrorBadFileType);
    return std::nullopt;
  }
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes) {
    error = Status::Error(kErrorFileTooLarge);
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  try {
    // One byte more than the file holds shows whether it grew meanwhile.
    data.resize(static_cast<size_t>(st.st_size) + 1);
  } catch (const std::bad_alloc&) {
    error = Status::Error(kErrorFileTooLarge);
    return std::nullopt;
  }
  size_t done = 0;
  for (;;) {
    if (done == data.size()) {
      if (data.size() > max_bytes) {
        error = Status::Error(kErrorFileTooLarge);
        return std::nullopt;
      }
      try {
        data.resize(std::min<uint64_t>(max_bytes + 1, data.size() * 2));
      } catch (const std::bad_alloc&) {
        error = Status::Error(kErrorFileTooLarge);
        return std::nullopt;
      }
    }
    const long got = ReadSome(fd, data.data() + done, data.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = FromErrno(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  data.resize(done);
  return data;
}

}  // namespace corvane::platform::sim
