#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_system.h"
#include "regclean/checks/check.h"

namespace corvane::regclean {

// The machine's file system with its attribute answers remembered. A scan
// changes nothing on disk and the deep walks ask about the same programs
// and libraries over and over, so one answer per path serves the whole scan.
// Paths are matched ignoring ASCII case, as Windows compares them. Anything
// that changes the disk through this object forgets every answer.
class CachedFileSystem final : public platform::FileSystem {
 public:
  explicit CachedFileSystem(platform::FileSystem& inner) : inner_(inner) {}

  std::optional<uint32_t> GetAttributes(std::string_view path) override;
  platform::Status SetAttributes(std::string_view path, uint32_t attributes) override;
  bool ForEachEntry(std::string_view dir,
                    const std::function<bool(const platform::DirEntry&)>& visit) override {
    return inner_.ForEachEntry(dir, visit);
  }
  std::optional<uint64_t> FileSize(std::string_view path) override { return inner_.FileSize(path); }
  std::optional<std::vector<uint8_t>> ReadFile(std::string_view path) override {
    return inner_.ReadFile(path);
  }
  platform::Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) override;
  platform::Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) override;
  platform::Status CopyFile(std::string_view from, std::string_view to, bool overwrite) override;
  platform::Status MoveFile(std::string_view from, std::string_view to) override;
  platform::Status DeleteFile(std::string_view path) override;
  platform::Status CreateDirectory(std::string_view path) override;
  platform::Status RemoveDirectory(std::string_view path) override;
  std::optional<platform::FileVersionInfo> VersionInfo(std::string_view path) override {
    return inner_.VersionInfo(path);
  }

  // How many questions reached the file system underneath.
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

  platform::Status Changed(platform::Status status) {
    answers_.clear();
    return status;
  }

  platform::FileSystem& inner_;
  std::unordered_map<std::string, std::optional<uint32_t>, NoCaseHash, NoCaseEqual> answers_;
  uint64_t misses_ = 0;
};

// The file system a check asks during a scan: the scan's cached one.
CachedFileSystem& ScanFiles(CheckContext& ctx);
// The check's path facts over the scan's cached file system, so that
// ExtractCommandPath's own existence test is cached too.
PathEnv ScanPathEnv(CheckContext& ctx);

}  // namespace corvane::regclean
