#include "platform/sim/host_file_writer.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/sim/win_path.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() {
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace

HostFileWriter::HostFileWriter(fs::path target) : target_(std::move(target)) {
  temp_ = target_;
  temp_ += u8".tmp";
  errno = 0;
#ifdef _WIN32
  file_ = _wfopen(temp_.c_str(), L"wb");
#else
  // The temporary file is always a new one: whatever an earlier run left at
  // its name goes first (a link by itself, never what it points at), and the
  // file is then made only where nothing stands, never through a link.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp_.c_str(), kFlags, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(temp_.c_str()) == 0)
    fd = ::open(temp_.c_str(), kFlags, 0666);
  if (fd >= 0) {
    file_ = fdopen(fd, "wb");
    if (!file_) ::close(fd);
  }
#endif
  if (!file_) failure_ = LastError();
  opened_ = file_ != nullptr;
}

HostFileWriter::~HostFileWriter() {
  Close();
  // Only a file this writer made goes: whatever stood in its way stays.
  if (opened_ && !committed_) {
    std::error_code ignored;
    fs::remove(temp_, ignored);
  }
}

void HostFileWriter::Fail() {
  if (!failure_) failure_ = LastError();
}

void HostFileWriter::Close() {
  if (!file_) return;
  errno = 0;
  if (std::fclose(file_) != 0) Fail();
  file_ = nullptr;
}

void HostFileWriter::Write(const uint8_t* data, size_t size) {
  if (failure_ || size == 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) Fail();
}

bool HostFileWriter::Commit(std::string& error) {
  if (!failure_) {
    errno = 0;
    // Most hosts say a disk is full only when the buffer goes out.
    if (std::fflush(file_) != 0) Fail();
#ifdef _WIN32
    else if (_commit(_fileno(file_)) != 0)
      Fail();
#else
    else if (fsync(fileno(file_)) != 0)
      Fail();
#endif
  }
  Close();
  if (failure_) {
    error = "cannot write " + HostName(target_) + ": " + failure_.message();
    return false;
  }
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec == std::errc::file_exists) {
    // A host that will not rename over a file: the old one steps aside first
    // and comes back if the new one cannot take its place.
    fs::path aside = target_;
    aside += ".old";
    fs::rename(target_, aside, ec);
    if (!ec) {
      std::error_code ignored;
      fs::rename(temp_, target_, ec);
      if (ec)
        fs::rename(aside, target_, ignored);
      else
        fs::remove(aside, ignored);
    }
  }
  if (ec) {
    failure_ = ec;
    error = "cannot replace " + HostName(target_) + ": " + ec.message();
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace corvane::platform::sim
