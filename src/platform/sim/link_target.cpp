#include "platform/sim/link_target.h"

#include "formats/shell_link.h"

namespace corvane::platform {

std::optional<std::string> ReadLinkTarget(FileSystem& fs, std::string_view lnk_path) {
  // Real shell links are a few kilobytes; anything far larger is no link, and
  // is not worth reading whole.
  constexpr uint64_t kMaxLinkSize = 1 << 20;
  auto bytes = fs.ReadFile(lnk_path, kMaxLinkSize);
  if (!bytes) return std::nullopt;
  return formats::ParseShellLinkTarget(*bytes);
}

}  // namespace corvane::platform
