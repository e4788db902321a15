#include "changes/file_wipe.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace corvane::changes {
namespace {

using platform::Status;

// Writes in pieces so a large file never sits in memory.
constexpr uint64_t kChunk = 1 << 20;
constexpr uint32_t kNames = 100000;

// A name for the file in its folder that nothing there has.
std::optional<std::string> FreeNumberName(platform::Machine& machine, const std::string& dir) {
  std::minstd_rand random(static_cast<uint32_t>(machine.clock.TickCountMs()) ^
                          static_cast<uint32_t>(machine.clock.Now().second * 7919));
  for (int tries = 0; tries < 64; ++tries) {
    const std::string path = platform::JoinPath(dir, std::to_string(random() % kNames));
    if (!machine.files.Exists(path)) return path;
  }
  for (uint32_t n = 0; n < kNames; ++n) {
    const std::string path = platform::JoinPath(dir, std::to_string(n));
    if (!machine.files.Exists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

Status WipeFile(platform::Machine& machine, std::string_view path, int passes) {
  platform::FileSystem& files = machine.files;
  const auto attributes = files.GetAttributes(path);
  if (!attributes) return Status::Error(platform::kErrorFileNotFound);
  // A read-only file is refused before a byte is written, whoever runs this
  // (an administrator's write could otherwise get through).
  if ((*attributes & (platform::kAttrDirectory | platform::kAttrReadOnly)) != 0)
    return Status::Error(platform::kErrorAccessDenied);
  const auto size = files.FileSize(path);
  if (!size) return Status::Error(platform::kErrorAccessDenied);

  const uint64_t length = (*size + 1) / 2 * 2;  // whole "01" pairs
  std::vector<uint8_t> pattern(static_cast<size_t>(std::min(length, kChunk)));
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = i % 2 == 0 ? '0' : '1';
  for (int pass = 0; pass < std::max(passes, 1); ++pass) {
    for (uint64_t offset = 0; offset < length; offset += kChunk) {
      const uint64_t n = std::min(kChunk, length - offset);
      const std::vector<uint8_t> piece(pattern.begin(),
                                       pattern.begin() + static_cast<std::ptrdiff_t>(n));
      if (Status s = files.OverwriteFile(path, offset, piece); !s.ok()) return s;
    }
    if (length == 0) {
      // Nothing to write, but a file that may not be written stays.
      if (Status s = files.OverwriteFile(path, 0, {}); !s.ok()) return s;
    }
  }

  const auto renamed = FreeNumberName(machine, platform::ExtractFileDir(path));
  if (!renamed) return Status::Error(platform::kErrorAlreadyExists);
  if (Status s = files.MoveFile(path, *renamed); !s.ok()) return s;
  return files.DeleteFile(*renamed);
}

}  // namespace corvane::changes
