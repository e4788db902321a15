/*
 * Converts between registry value bytes and text or numbers. RawValue keeps the raw type and data
 * bytes. Its As methods decode UTF-16LE strings and little-endian integers, and its static
 * builders encode the same layouts. Utf8ToUtf16 and Utf16ToUtf8 convert to and from the UTF-8 that
 * the rest of the program uses. Root-key names map both ways through one table.
 */
#include "platform/reg_value.h"

#include <cstring>

namespace corvane::platform {
namespace {

struct RootName {
  RootKey root;
  std::string_view name;
};

constexpr RootName kRootNames[] = {
    {RootKey::ClassesRoot, "HKEY_CLASSES_ROOT"},     {RootKey::CurrentUser, "HKEY_CURRENT_USER"},
    {RootKey::LocalMachine, "HKEY_LOCAL_MACHINE"},   {RootKey::Users, "HKEY_USERS"},
    {RootKey::CurrentConfig, "HKEY_CURRENT_CONFIG"},
};

std::u16string Utf16FromBytes(const std::vector<uint8_t>& data, size_t begin, size_t end) {
  std::u16string out;
  out.reserve((end - begin) / 2);
  for (size_t i = begin; i + 1 < end; i += 2)
    out.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return out;
}

void AppendUtf16(std::vector<uint8_t>& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
}

// Bytes past the end of data count as zero, so a two-byte value reads as its own number.
uint64_t LittleEndian(const std::vector<uint8_t>& data, size_t bytes) {
  uint64_t v = 0;
  for (size_t i = 0; i < bytes && i < data.size(); ++i)
    v |= static_cast<uint64_t>(data[i]) << (8 * i);
  return v;
}

}  // namespace

// A root not in the table gives an empty view; RootKeyFromName needs an exact, case-sensitive
// match.
std::string_view RootKeyName(RootKey root) {
  for (const auto& r : kRootNames)
    if (r.root == root) return r.name;
  return {};
}

std::optional<RootKey> RootKeyFromName(std::string_view name) {
  for (const auto& r : kRootNames)
    if (r.name == name) return r.root;
  return std::nullopt;
}

DataType DataTypeOf(uint32_t raw_type) {
  switch (raw_type) {
    case kRegSz:
      return DataType::String;
    case kRegExpandSz:
      return DataType::ExpandString;
    case kRegDword:
      return DataType::Integer;
    case kRegBinary:
      return DataType::Binary;
    default:
      return DataType::Unknown;
  }
}

std::string RawValue::AsString() const {
  // Most strings are plain ASCII; those are copied across unit by unit.
  std::string ascii;
  ascii.reserve(data.size() / 2);
  size_t i = 0;
  // Each unit must be a byte below 0x80 followed by zero, and the first NUL ends the string: 41 00
  // 42 00 00 00 gives "AB".
  for (; i + 1 < data.size(); i += 2) {
    if (data[i + 1] != 0 || data[i] >= 0x80) break;
    if (data[i] == 0) return ascii;
    ascii.push_back(static_cast<char>(data[i]));
  }
  // Reached when every pair was ASCII and no NUL came (an odd last byte is ignored); otherwise a
  // wider unit was met, and the whole data is decoded again from the start.
  if (i + 1 >= data.size()) return ascii;
  std::u16string text = Utf16FromBytes(data, 0, data.size());
  auto nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  return Utf16ToUtf8(text);
}

std::vector<std::string> RawValue::AsMultiString() const {
  std::u16string text = Utf16FromBytes(data, 0, data.size());
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t nul = text.find(u'\0', start);
    // An item without a closing NUL still counts, so the units a, NUL, b give {"a", "b"}.
    if (nul == std::u16string::npos) nul = text.size();
    if (nul == start) break;  // the empty string ends the list
    items.push_back(Utf16ToUtf8(std::u16string_view(text).substr(start, nul - start)));
    start = nul + 1;
  }
  return items;
}

uint32_t RawValue::AsDword() const {
  // The big-endian type reads the first four bytes high byte first; every other type, whatever it
  // is, is read as little-endian.
  if (type == kRegDwordBigEndian) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | (i < data.size() ? data[i] : 0);
    return v;
  }
  return static_cast<uint32_t>(LittleEndian(data, 4));
}

uint64_t RawValue::AsQword() const {
  return LittleEndian(data, 8);
}

RawValue RawValue::String(std::string_view utf8, uint32_t type) {
  RawValue v;
  v.type = type;
  AppendUtf16(v.data, Utf8ToUtf16(utf8));
  v.data.push_back(0);
  v.data.push_back(0);
  return v;
}

RawValue RawValue::Dword(uint32_t value) {
  RawValue v;
  v.type = kRegDword;
  for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return v;
}

RawValue RawValue::Qword(uint64_t value) {
  RawValue v;
  v.type = kRegQword;
  for (int i = 0; i < 8; ++i) v.data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return v;
}

RawValue RawValue::Binary(std::vector<uint8_t> bytes, uint32_t type) {
  RawValue v;
  v.type = type;
  v.data = std::move(bytes);
  return v;
}

// Every item ends with a NUL and the list with one more, so an empty list gives just 00 00; an
// empty item would end the list early when read back through AsMultiString.
RawValue RawValue::MultiString(const std::vector<std::string>& items) {
  RawValue v;
  v.type = kRegMultiSz;
  for (const auto& item : items) {
    AppendUtf16(v.data, Utf8ToUtf16(item));
    v.data.push_back(0);
    v.data.push_back(0);
  }
  v.data.push_back(0);
  v.data.push_back(0);
  return v;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    // The lead byte gives the sequence length and its payload bits; a byte that cannot start a
    // sequence becomes U+FFFD.
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives one U+FFFD and ends the conversion.
    if (i + len > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool bad = false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // On a bad continuation byte only the lead byte is skipped, so the bytes after it are read
    // again as lead bytes.
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += len;
    // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    // A high surrogate followed by a low one is combined: 0xD83D, 0xDE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    // Lone surrogates are kept as their 3-byte form so the text round-trips.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace corvane::platform
