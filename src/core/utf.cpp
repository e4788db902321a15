#include "core/utf.h"

#include <cstring>

namespace corvane::core {

void AppendCodePoint(std::string& out, uint32_t cp) {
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

Utf8Sequence DecodeUtf8(std::string_view text, size_t i, Utf8Rules rules) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  uint32_t min;
  uint32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, min = 0x80, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, min = 0x800, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return {};
  }
  if (i + length > text.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  if (rules != Utf8Rules::Shape && (cp < min || cp > 0x10FFFF)) return {};
  if (rules == Utf8Rules::Scalar && cp >= 0xD800 && cp <= 0xDFFF) return {};
  return {cp, length};
}

size_t Utf8SequenceLength(std::string_view s, size_t i) {
  return DecodeUtf8(s, i, Utf8Rules::WellFormed).length;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    // Skip ASCII eight bytes at a time; most text is ASCII.
    while (i + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= bytes.size()) break;
    size_t len = Utf8SequenceLength(bytes, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Utf16BytesToUtf8(const uint8_t* data, size_t size, bool big_endian) {
  const size_t units = size / 2;
  const int lo = big_endian ? 1 : 0;
  const int hi = 1 - lo;
  std::string out;
  out.reserve(units + units / 4);
  for (size_t i = 0; i < units; ++i) {
    uint32_t cp = data[2 * i + lo] | (data[2 * i + hi] << 8);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units) {
      uint32_t next = data[2 * i + 2 + lo] | (data[2 * i + 2 + hi] << 8);
      if (next >= 0xDC00 && next < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      }
    }
    AppendCodePoint(out, cp);
  }
  return out;
}

void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

std::u16string Utf8ToUtf16(std::string_view s, BadByte bad, Utf8Rules rules) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    const Utf8Sequence seq = DecodeUtf8(s, i, rules);
    if (seq.length == 0) {
      out.push_back(bad == BadByte::Replace ? char16_t{0xFFFD} : char16_t{c});
      ++i;
      continue;
    }
    AppendUtf16(out, seq.code_point);
    i += seq.length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    // Lone surrogates are kept as their 3-byte form so the text round-trips.
    AppendCodePoint(out, cp);
  }
  return out;
}

}  // namespace corvane::core
