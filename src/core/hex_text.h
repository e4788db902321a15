#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::core {

// The value of one hex digit of either case, -1 for any other character.
int HexDigit(char c);

// The bytes as two hex digits each (lower case unless upper), with separator
// between them: {0x0A, 0xFF} is "0a,ff" with ",", "0AFF" with "" and upper.
std::string HexBytes(const std::vector<uint8_t>& bytes, std::string_view separator = ",",
                     bool upper = false);

// Writes every character `escape` picks as "%xx" (two upper-case hex digits)
// and the rest as they are; PercentUnescape reads both forms back. A "%" not
// followed by two hex digits reads as itself.
std::string PercentEscape(std::string_view text, bool (*escape)(char));
std::string PercentUnescape(std::string_view text);

}  // namespace corvane::core
