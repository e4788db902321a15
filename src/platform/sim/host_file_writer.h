#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace corvane::platform::sim {

// Writes a file of a machine folder the safe way: the bytes go to
// "<name>.tmp" beside it, which is flushed to the disk and then renamed over
// the file. A failure (full disk, read-only folder) leaves the old file as it
// was, removes the temporary one and names the host's own cause.
class HostFileWriter {
 public:
  explicit HostFileWriter(std::filesystem::path target);
  ~HostFileWriter();  // removes the temporary file unless Commit succeeded
  HostFileWriter(const HostFileWriter&) = delete;
  HostFileWriter& operator=(const HostFileWriter&) = delete;

  // After the first failure nothing more is written.
  void Write(const uint8_t* data, size_t size);
  // Flushes, closes and renames. False with error set ("cannot write
  // registry.reg: No space left on device").
  bool Commit(std::string& error);
  // The host's cause of the failure (empty while there is none).
  const std::error_code& failure() const { return failure_; }

 private:
  void Fail();
  void Close();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  std::error_code failure_;
  bool opened_ = false;
  bool committed_ = false;
};

}  // namespace corvane::platform::sim
