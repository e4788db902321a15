#include "formats/text_encoding.h"

#include <cstring>

#include "core/utf.h"

namespace corvane::formats {

using core::AppendCodePoint;
using core::IsValidUtf8;
using core::Utf16BytesToUtf8;
using core::Utf8SequenceLength;
namespace {

// Windows-1252 0x80..0x9F; the rest of the upper half equals Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t Cp1252ByteToUnit(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

bool UnitToCp1252Byte(char16_t unit, uint8_t& byte) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    byte = static_cast<uint8_t>(unit);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == unit) {
      byte = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

TextEncoding DetectEncoding(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return TextEncoding::Utf16Le;
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return TextEncoding::Utf16Be;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    return TextEncoding::Utf8Bom;
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return IsValidUtf8(view) ? TextEncoding::Utf8 : TextEncoding::Cp1252;
}

std::string DecodeText(const std::vector<uint8_t>& bytes) {
  switch (DetectEncoding(bytes)) {
    case TextEncoding::Utf16Le:
      return Utf16BytesToUtf8(bytes.data() + 2, bytes.size() - 2, false);
    case TextEncoding::Utf16Be:
      return Utf16BytesToUtf8(bytes.data() + 2, bytes.size() - 2, true);
    case TextEncoding::Utf8Bom:
      return std::string(bytes.begin() + 3, bytes.end());
    case TextEncoding::Utf8:
      return std::string(bytes.begin(), bytes.end());
    case TextEncoding::Cp1252:
      break;
  }
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char ch : text) {
    auto byte = static_cast<uint8_t>(ch);
    if (byte < 0x80)
      out.push_back(ch);
    else
      AppendCodePoint(out, Cp1252ByteToUnit(byte));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(text[i++]);
      continue;
    }
    size_t len = Utf8SequenceLength(text, i);
    if (len == 0) {
      out.push_back('?');
      ++i;
      continue;
    }
    uint32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    i += len;
    uint8_t byte;
    out.push_back(cp < 0x10000 && UnitToCp1252Byte(static_cast<char16_t>(cp), byte)
                      ? static_cast<char>(byte)
                      : '?');
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace corvane::formats
