#include "formats/shell_link.h"
#include "core/utf.h"

#include <cstring>
#include <string_view>

#include "formats/text_encoding.h"

namespace corvane::formats {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags of the header.
constexpr uint32_t kHasLinkTargetIdList = 0x1;
constexpr uint32_t kHasLinkInfo = 0x2;
constexpr uint32_t kHasName = 0x4;
constexpr uint32_t kHasRelativePath = 0x8;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kHasIconLocation = 0x40;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kForceNoLinkInfo = 0x100;
constexpr uint32_t kHasExpString = 0x200;

// LinkInfoFlags.
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr uint32_t kCommonNetworkRelativeLink = 0x2;

constexpr uint32_t kLinkInfoMinSize = 0x1C;
constexpr uint32_t kLinkInfoUnicodeHeader = 0x24;
constexpr uint32_t kNetworkLinkMinSize = 0x14;

// The environment-variable block of the extra data: signature, then the
// target as 260 single-byte and 260 UTF-16 characters.
constexpr uint32_t kEnvironmentSignature = 0xA0000001;
constexpr uint32_t kEnvironmentBlockSize = 0x314;
constexpr size_t kEnvironmentAnsiSize = 260;
constexpr size_t kEnvironmentUnicodeSize = 520;

bool ReadU16(Bytes b, size_t at, uint32_t& out) {
  if (at > b.size() || b.size() - at < 2) return false;
  out = static_cast<uint32_t>(b[at] | (b[at + 1] << 8));
  return true;
}

bool ReadU32(Bytes b, size_t at, uint32_t& out) {
  if (at > b.size() || b.size() - at < 4) return false;
  out = static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
        (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
  return true;
}

// A zero-terminated single-byte string starting at `at`; it must end inside b.
std::optional<std::string> AnsiStringAt(Bytes b, size_t at) {
  if (at >= b.size()) return std::nullopt;
  const auto* start = b.data() + at;
  const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, b.size() - at));
  if (!end) return std::nullopt;
  return Cp1252ToUtf8(
      std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(end - start)));
}

// A zero-terminated UTF-16LE string starting at `at`; it must end inside b.
std::optional<std::string> UnicodeStringAt(Bytes b, size_t at) {
  for (size_t i = at; i < b.size() && b.size() - i >= 2; i += 2)
    if (b[i] == 0 && b[i + 1] == 0) return core::Utf16BytesToUtf8(b.data() + at, i - at);
  return std::nullopt;
}

// A string in a fixed-size field: up to its first terminator or the field's end.
std::string AnsiField(Bytes field) {
  const auto* end = static_cast<const uint8_t*>(std::memchr(field.data(), 0, field.size()));
  const size_t n = end ? static_cast<size_t>(end - field.data()) : field.size();
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()), n));
}
std::string UnicodeField(Bytes field) {
  size_t n = 0;
  while (n + 1 < field.size() && (field[n] != 0 || field[n + 1] != 0)) n += 2;
  return core::Utf16BytesToUtf8(field.data(), n);
}

// The string at a 32-bit offset stored at `slot`, in the Unicode or the
// single-byte form; "" when the offset is 0 (absent).
std::optional<std::string> StringAtOffset(Bytes b, size_t slot, bool unicode) {
  uint32_t offset = 0;
  if (!ReadU32(b, slot, offset)) return std::nullopt;
  if (offset == 0) return std::string();
  return unicode ? UnicodeStringAt(b, offset) : AnsiStringAt(b, offset);
}

// The share name of a network location, from its CommonNetworkRelativeLink.
std::optional<std::string> NetworkName(Bytes info, uint32_t offset) {
  uint32_t size = 0;
  if (!ReadU32(info, offset, size) || size < kNetworkLinkMinSize || size > info.size() - offset)
    return std::nullopt;
  const Bytes link = info.subspan(offset, size);
  uint32_t name_offset = 0;
  ReadU32(link, 8, name_offset);
  // A name offset past the short header announces the Unicode offsets.
  if (name_offset > kNetworkLinkMinSize) return StringAtOffset(link, 0x14, true);
  return StringAtOffset(link, 8, false);
}

// The path that the location information (LinkInfo) gives.
std::optional<std::string> LinkInfoPath(Bytes info) {
  uint32_t header_size = 0, flags = 0;
  ReadU32(info, 4, header_size);
  ReadU32(info, 8, flags);
  const bool unicode =
      header_size >= kLinkInfoUnicodeHeader && info.size() >= kLinkInfoUnicodeHeader;

  std::optional<std::string> suffix;
  if (unicode) suffix = StringAtOffset(info, 0x20, true);
  if (!suffix || suffix->empty()) suffix = StringAtOffset(info, 0x18, false);
  if (!suffix) return std::nullopt;

  if (flags & kVolumeIdAndLocalBasePath) {
    std::optional<std::string> base;
    if (unicode) base = StringAtOffset(info, 0x1C, true);
    if (!base || base->empty()) base = StringAtOffset(info, 0x10, false);
    if (!base) return std::nullopt;
    return *base + *suffix;
  }
  if (flags & kCommonNetworkRelativeLink) {
    uint32_t offset = 0;
    ReadU32(info, 0x14, offset);
    auto share = NetworkName(info, offset);
    if (!share) return std::nullopt;
    if (suffix->empty()) return share;
    if (!share->empty() && share->back() != '\\') *share += '\\';
    return *share + *suffix;
  }
  return std::string();
}

// The raw target of the environment-variable block, "" when the extra data
// has none; nullopt when a block runs past the end of the file.
std::optional<std::string> EnvironmentTarget(Bytes b, size_t pos) {
  for (;;) {
    uint32_t block_size = 0;
    // A missing terminal block ends the list as well.
    if (!ReadU32(b, pos, block_size) || block_size < 4) return std::string();
    if (block_size > b.size() - pos) return std::nullopt;
    uint32_t signature = 0;
    // The shell takes the block only in its exact size.
    if (ReadU32(b, pos + 4, signature) && signature == kEnvironmentSignature &&
        block_size == kEnvironmentBlockSize) {
      const Bytes block = b.subspan(pos + 8, kEnvironmentAnsiSize + kEnvironmentUnicodeSize);
      std::string target = UnicodeField(block.subspan(kEnvironmentAnsiSize));
      if (target.empty()) target = AnsiField(block.first(kEnvironmentAnsiSize));
      return target;
    }
    pos += block_size;
  }
}

}  // namespace

std::optional<std::string> ParseShellLinkTarget(std::span<const uint8_t> b) {
  uint32_t header_size = 0, flags = 0;
  if (!ReadU32(b, 0, header_size) || header_size != kHeaderSize || b.size() < kHeaderSize ||
      std::memcmp(b.data() + 4, kLinkClsid, sizeof kLinkClsid) != 0)
    return std::nullopt;
  ReadU32(b, 0x14, flags);
  size_t pos = kHeaderSize;

  if (flags & kHasLinkTargetIdList) {
    uint32_t id_list_size = 0;
    if (!ReadU16(b, pos, id_list_size) || id_list_size > b.size() - pos - 2) return std::nullopt;
    pos += 2 + id_list_size;
  }

  std::string location;
  if (flags & kHasLinkInfo) {
    uint32_t info_size = 0;
    if (!ReadU32(b, pos, info_size) || info_size < kLinkInfoMinSize || info_size > b.size() - pos)
      return std::nullopt;
    if (!(flags & kForceNoLinkInfo)) {
      auto path = LinkInfoPath(b.subspan(pos, info_size));
      if (!path) return std::nullopt;
      location = std::move(*path);
    }
    pos += info_size;
  }

  // The string data only has to be stepped over to reach the extra data.
  const size_t unit = (flags & kIsUnicode) ? 2 : 1;
  for (uint32_t flag :
       {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
    if (!(flags & flag)) continue;
    uint32_t count = 0;
    if (!ReadU16(b, pos, count) || count * unit > b.size() - pos - 2) return std::nullopt;
    pos += 2 + count * unit;
  }

  if (flags & kHasExpString) {
    auto raw = EnvironmentTarget(b, pos);
    if (!raw) return std::nullopt;
    if (!raw->empty()) return raw;
  }
  return location;
}

}  // namespace corvane::formats
