#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::core {

// The one UTF-8 <-> UTF-16 codec of the program. Lone UTF-16 surrogates travel
// through UTF-8 in their 3-byte form, so every registry name and value
// round-trips exactly, on the simulated machine and at the Win32 boundary.

// Malformed UTF-8 becomes U+FFFD; encoded surrogates are taken back as units.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-16 code units given as bytes (little- or big-endian, no BOM). A trailing
// odd byte is dropped.
std::string Utf16BytesToUtf8(const uint8_t* data, size_t size, bool big_endian = false);

// True when the bytes are well-formed UTF-8 (no overlong forms; encoded
// surrogates are accepted, since that is how lone UTF-16 surrogates travel).
bool IsValidUtf8(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// Appends one code point (or lone surrogate) as UTF-8.
void AppendCodePoint(std::string& out, uint32_t cp);

}  // namespace corvane::core
