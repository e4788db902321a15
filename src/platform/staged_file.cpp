#include "platform/staged_file.h"

#include <utility>

namespace corvane::platform {

StagedFile::StagedFile(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)), temp_(path_ + ".tmp") {}

StagedFile::~StagedFile() {
  if (!committed_ && started_) files_.DeleteFile(temp_);
}

Status StagedFile::Append(const std::vector<uint8_t>& bytes) {
  if (!status_.ok()) return status_;
  // The first piece creates the temporary file afresh, so whatever an earlier
  // run left under that name is not taken for part of this one.
  status_ = started_ ? files_.AppendFile(temp_, bytes) : files_.WriteFile(temp_, bytes);
  started_ = true;
  if (status_.ok()) written_ += bytes.size();
  return status_;
}

Status StagedFile::Commit(Put put) {
  if (committed_) return Status::Ok();
  if (!started_) Append({});
  if (!status_.ok()) return status_;
  // A write that said it succeeded but left fewer bytes is no copy either.
  const auto size = files_.FileSize(temp_);
  if (!size || *size != written_) return status_ = Status::Error(kErrorWriteFault);
  if (Status s = files_.FlushFile(temp_); !s.ok()) return status_ = s;
  status_ = put == Put::Replace ? files_.ReplaceFile(temp_, path_) : files_.RenameNew(temp_, path_);
  committed_ = status_.ok();
  return status_;
}

namespace {

Status WriteWhole(FileSystem& files, std::string_view path, const std::vector<uint8_t>& bytes,
                  StagedFile::Put put) {
  StagedFile file(files, std::string(path));
  if (Status s = file.Append(bytes); !s.ok()) return s;
  return file.Commit(put);
}

}  // namespace

Status WriteFileReplacing(FileSystem& files, std::string_view path,
                          const std::vector<uint8_t>& bytes) {
  return WriteWhole(files, path, bytes, StagedFile::Put::Replace);
}

Status WriteNewFile(FileSystem& files, std::string_view path, const std::vector<uint8_t>& bytes) {
  return WriteWhole(files, path, bytes, StagedFile::Put::New);
}

}  // namespace corvane::platform
