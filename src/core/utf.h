#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::core {

// The one UTF-8 <-> UTF-16 codec of the program. Lone UTF-16 surrogates travel
// through UTF-8 in their 3-byte form, so every registry name and value
// round-trips exactly, on the simulated machine and at the Win32 boundary.

// How much of UTF-8's rules a sequence must keep to count as one.
enum class Utf8Rules {
  // Lead and continuation bytes only: an overlong form decodes to its value.
  Shape,
  // No overlong forms, nothing above U+10FFFF; encoded surrogates are accepted,
  // since that is how lone UTF-16 surrogates travel.
  WellFormed,
  // Well-formed and no encoded surrogate: text meant to be read by people.
  Scalar,
};

// One decoded sequence; length is 0 when the bytes at the position are none.
struct Utf8Sequence {
  uint32_t code_point = 0;
  size_t length = 0;
};

// Decodes the sequence at text[i] (i < text.size()).
Utf8Sequence DecodeUtf8(std::string_view text, size_t i, Utf8Rules rules);

// What a byte that starts no sequence becomes in UTF-16.
enum class BadByte {
  Replace,  // U+FFFD
  Latin1,   // the code unit of the same number
};

// Malformed UTF-8 (by the Shape rules) becomes U+FFFD by default; encoded
// surrogates are taken back as units.
std::u16string Utf8ToUtf16(std::string_view utf8, BadByte bad = BadByte::Replace,
                           Utf8Rules rules = Utf8Rules::Shape);
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-16 code units given as bytes (little- or big-endian, no BOM). A trailing
// odd byte is dropped.
std::string Utf16BytesToUtf8(const uint8_t* data, size_t size, bool big_endian = false);

// True when the bytes are well-formed UTF-8 (Utf8Rules::WellFormed).
bool IsValidUtf8(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// Appends one code point (or lone surrogate) as UTF-8.
void AppendCodePoint(std::string& out, uint32_t cp);

// Appends one code point as UTF-16 units (a surrogate pair above U+FFFF).
void AppendUtf16(std::u16string& out, uint32_t cp);

}  // namespace corvane::core
