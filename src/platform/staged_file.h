#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace corvane::platform {

// A file written under a temporary name in its own folder ("<name>.tmp") and
// put in place only once every byte of it is on the disk. Until then the
// final name is never touched: a failed or abandoned write leaves whatever
// file had that name exactly as it was, and the temporary file is removed.
// Backups and the files the user relies on are written this way, so a full
// disk or a cut-off write never leaves a half file under the real name.
class StagedFile {
 public:
  StagedFile(FileSystem& files, std::string path);
  ~StagedFile();  // removes the temporary file unless Commit put it in place
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Adds bytes at the end. After a failure every later call fails with the
  // same status and nothing more is written.
  Status Append(const std::vector<uint8_t>& bytes);

  enum class Put {
    Replace,  // over an existing file of the name
    New,      // only where no entry has the name yet (kErrorAlreadyExists)
  };
  // Checks that the temporary file holds every byte appended, flushes it and
  // renames it to the final name.
  Status Commit(Put put);

  const std::string& path() const { return path_; }
  const std::string& temp_path() const { return temp_; }
  uint64_t written() const { return written_; }
  const Status& status() const { return status_; }

 private:
  FileSystem& files_;
  std::string path_;
  std::string temp_;
  Status status_;
  bool started_ = false;
  bool committed_ = false;
  uint64_t written_ = 0;
};

// The whole file at once through a StagedFile: replacing whatever has the
// name, or (WriteNewFile) only where nothing has it yet.
Status WriteFileReplacing(FileSystem& files, std::string_view path,
                          const std::vector<uint8_t>& bytes);
Status WriteNewFile(FileSystem& files, std::string_view path, const std::vector<uint8_t>& bytes);

}  // namespace corvane::platform
