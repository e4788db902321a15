#include "platform/sim/name_fold.h"

#include <cstdint>

#include "core/utf.h"

namespace corvane::platform::sim {
namespace {

// Reads one code point and advances i. A byte that does not start a valid
// sequence stands for itself in a private range, so distinct garbage names
// stay distinct.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const core::Utf8Sequence seq = core::DecodeUtf8(s, i, core::Utf8Rules::Shape);
  if (seq.length == 0) return 0xDC00 + static_cast<unsigned char>(s[i++]);
  i += seq.length;
  return seq.code_point;
}

char32_t Upper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c < 0x100) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    return c;
  }
  if (c < 0x180) {
    // Latin Extended-A pairs: upper case on the even code point in two runs,
    // on the odd one in the other two.
    bool even_upper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (even_upper && (c & 1)) return c - 1;
    if (odd_upper && !(c & 1)) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 32;  // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                       // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp >= 0xDC80 && cp <= 0xDCFF) {  // a garbage byte, kept as it was
    out.push_back(static_cast<char>(cp - 0xDC00));
  } else {
    core::AppendCodePoint(out, cp);
  }
}

}  // namespace

int FoldCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    char32_t ua, ub;
    if (ca < 0x80 && cb < 0x80) {
      ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
      ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
      ++i;
      ++j;
    } else {
      ua = Upper(NextCodePoint(a, i));
      ub = Upper(NextCodePoint(b, j));
    }
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string FoldUpper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) AppendUtf8(out, Upper(NextCodePoint(text, i)));
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t n = 0;
  size_t i = 0;
  while (i < utf8.size()) n += NextCodePoint(utf8, i) >= 0x10000 ? 2 : 1;
  return n;
}

}  // namespace corvane::platform::sim
