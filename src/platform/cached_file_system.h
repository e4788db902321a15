#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_system.h"

namespace corvane::platform {

// The machine's file system with its attribute answers remembered. A scan
// changes nothing on disk and the deep walks ask about the same programs
// and libraries over and over, so one answer per path serves the whole scan.
// Paths are matched ignoring ASCII case, as Windows compares them. Anything
// that changes the disk through this object forgets every answer.
//
// The files a scan asks about crowd into a few folders (a program's folder
// holds most of what its keys name), so once several files of one folder
// were asked about, the folder is listed and the rest of its questions are
// answered from the listing. Only plainly spelled paths are answered that
// way; anything the file system itself would reinterpret (short names,
// relative parts, trailing dots, device names, streams, non-ASCII names) is
// still asked path by path.
class CachedFileSystem final : public FileSystem {
 public:
  explicit CachedFileSystem(FileSystem& inner) : inner_(inner) {}

  // Distinct files asked about in one folder before it is listed.
  static constexpr int kListAfter = 4;

  std::optional<uint32_t> GetAttributes(std::string_view path) override;
  Status SetAttributes(std::string_view path, uint32_t attributes) override;
  bool ForEachEntry(std::string_view dir,
                    const std::function<bool(const DirEntry&)>& visit) override {
    return inner_.ForEachEntry(dir, visit);
  }
  bool ForEachEntryBrief(std::string_view dir,
                         const std::function<bool(const DirEntry&)>& visit) override {
    return inner_.ForEachEntryBrief(dir, visit);
  }
  std::optional<uint64_t> FileSize(std::string_view path) override { return inner_.FileSize(path); }
  std::optional<std::vector<uint8_t>> ReadLimited(std::string_view path, uint64_t max_bytes,
                                                  Status* error) override {
    return inner_.ReadLimited(path, max_bytes, error);
  }
  Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) override;
  Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) override;
  Status CopyFile(std::string_view from, std::string_view to, bool overwrite) override;
  Status MoveFile(std::string_view from, std::string_view to) override;
  Status FlushFile(std::string_view path) override { return inner_.FlushFile(path); }
  Status ReplaceFile(std::string_view from, std::string_view to) override;
  Status DeleteFile(std::string_view path) override;
  Status CreateDirectory(std::string_view path) override;
  Status RemoveDirectory(std::string_view path) override;
  Status DeleteToRecycleBin(std::string_view path) override;
  Status EmptyRecycleBin() override;
  Status DeleteTree(std::string_view dir) override;
  Status OverwriteFile(std::string_view path, uint64_t offset,
                       const std::vector<uint8_t>& data) override;
  std::optional<FileVersionInfo> VersionInfo(std::string_view path) override {
    return inner_.VersionInfo(path);
  }
  std::optional<std::string> ShortcutTarget(std::string_view lnk_path) override {
    return inner_.ShortcutTarget(lnk_path);
  }

  // How many questions (attribute questions and folder listings) reached the
  // file system underneath.
  uint64_t misses() const { return misses_; }

 private:
  struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  template <typename T>
  using NoCaseMap = std::unordered_map<std::string, T, NoCaseHash, NoCaseEqual>;

  struct Folder {
    int asked = 0;
    bool listed = false;
    bool unlistable = false;
    bool has_non_ascii = false;  // some name the listing cannot match by ASCII case rules
    bool missing = false;        // not there at all, so none of its files are
    NoCaseMap<std::optional<uint32_t>> names;  // attributes; nullopt for names listed twice
  };

  // The answer from the folder's listing, or nullopt when the path has to
  // be asked itself.
  std::optional<std::optional<uint32_t>> FromFolder(std::string_view folder, std::string_view name);

  Status Changed(Status status) {
    answers_.clear();
    folders_.clear();
    last_path_.clear();
    last_answer_.reset();
    return status;
  }

  FileSystem& inner_;
  NoCaseMap<std::optional<uint32_t>> answers_;
  // The checks ask about one text several times in a row (as a folder, as a
  // command line, as a file), so the last answer is kept at hand.
  std::string last_path_;
  std::optional<uint32_t> last_answer_;
  NoCaseMap<Folder> folders_;
  uint64_t misses_ = 0;
};

}  // namespace corvane::platform
