#include "headless/shown_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/utf.h"

namespace corvane::headless {
namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 when the
// bytes there are no well-formed sequence of a character.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& cp) {
  const core::Utf8Sequence seq = core::DecodeUtf8(text, i, core::Utf8Rules::Scalar);
  cp = seq.code_point;
  return seq.length;
}

// Line and paragraph separators, and the marks that turn text around
// (which can make a line read differently from what it holds).
bool IsLayoutMark(uint32_t cp) {
  return cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0x061C;
}

void AppendEscape(std::string& out, const char* format, uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(value));
  out += buffer;
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = 0;
    const size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) {
      AppendEscape(out, "\\x%02x", static_cast<uint8_t>(text[i]));
      ++i;
      continue;
    }
    if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
      AppendEscape(out, "\\x%02x", cp);
    } else if (IsLayoutMark(cp)) {
      AppendEscape(out, "\\u%04x", cp);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string QuotedName(std::string_view text) {
  // Cut at a character, counting characters as UTF-8 sequences (a stray
  // byte counts as one).
  size_t characters = 0;
  size_t cut = text.size();
  for (size_t i = 0; i < text.size();) {
    if (characters == kShownNameLength) cut = std::min(cut, i);
    uint32_t cp = 0;
    const size_t length = DecodeUtf8(text, i, cp);
    i += length ? length : 1;
    ++characters;
  }
  if (characters <= kShownNameLength) return "\"" + ShownText(text) + "\"";
  return "\"" + ShownText(text.substr(0, cut)) + "…\" (" + std::to_string(characters) +
         " characters)";
}

}  // namespace corvane::headless
