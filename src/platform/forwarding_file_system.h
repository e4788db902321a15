#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace corvane::platform {

// A file system that hands every call to another one. A wrapper that watches
// or changes a few calls (counting listings, refusing a rename) derives from
// it and overrides just those, so a call added to FileSystem later reaches
// the inner one instead of a default written in terms of the wrapper.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  std::optional<uint32_t> GetAttributes(std::string_view p) override {
    return inner_.GetAttributes(p);
  }
  Status SetAttributes(std::string_view p, uint32_t a) override {
    return inner_.SetAttributes(p, a);
  }
  bool ForEachEntry(std::string_view d, const std::function<bool(const DirEntry&)>& v) override {
    return inner_.ForEachEntry(d, v);
  }
  bool ForEachEntryBrief(std::string_view d,
                         const std::function<bool(const DirEntry&)>& v) override {
    return inner_.ForEachEntryBrief(d, v);
  }
  std::optional<uint64_t> FileSize(std::string_view p) override { return inner_.FileSize(p); }
  std::optional<std::vector<uint8_t>> ReadLimited(std::string_view p, uint64_t m,
                                                  Status* e) override {
    return inner_.ReadLimited(p, m, e);
  }
  Status WriteFile(std::string_view p, const std::vector<uint8_t>& d) override {
    return inner_.WriteFile(p, d);
  }
  Status AppendFile(std::string_view p, const std::vector<uint8_t>& d) override {
    return inner_.AppendFile(p, d);
  }
  Status CopyFile(std::string_view f, std::string_view t, bool o) override {
    return inner_.CopyFile(f, t, o);
  }
  Status MoveFile(std::string_view f, std::string_view t) override { return inner_.MoveFile(f, t); }
  Status DeleteFile(std::string_view p) override { return inner_.DeleteFile(p); }
  Status CreateDirectory(std::string_view p) override { return inner_.CreateDirectory(p); }
  Status RemoveDirectory(std::string_view p) override { return inner_.RemoveDirectory(p); }
  Status DeleteToRecycleBin(std::string_view p) override { return inner_.DeleteToRecycleBin(p); }
  std::vector<Status> DeleteManyToRecycleBin(std::span<const std::string> p) override {
    return inner_.DeleteManyToRecycleBin(p);
  }
  Status EmptyRecycleBin() override { return inner_.EmptyRecycleBin(); }
  Status OverwriteFile(std::string_view p, uint64_t o, const std::vector<uint8_t>& d) override {
    return inner_.OverwriteFile(p, o, d);
  }
  std::optional<FileVersionInfo> VersionInfo(std::string_view p) override {
    return inner_.VersionInfo(p);
  }
  std::unique_ptr<FileOverwriter> OpenForOverwrite(std::string_view p, Status* e) override {
    return inner_.OpenForOverwrite(p, e);
  }
  Status RenameNew(std::string_view f, std::string_view t) override {
    return inner_.RenameNew(f, t);
  }
  Status FlushFile(std::string_view p) override { return inner_.FlushFile(p); }
  Status ReplaceFile(std::string_view f, std::string_view t) override {
    return inner_.ReplaceFile(f, t);
  }
  std::optional<std::string> ShortcutTarget(std::string_view p) override {
    return inner_.ShortcutTarget(p);
  }
  Status DeleteTree(std::string_view d) override { return inner_.DeleteTree(d); }

 protected:
  FileSystem& inner() { return inner_; }

 private:
  FileSystem& inner_;
};

}  // namespace corvane::platform
