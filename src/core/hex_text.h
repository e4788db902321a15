#pragma once

#include <string>
#include <string_view>

namespace corvane::core {

// The value of one hex digit of either case, -1 for any other character.
int HexDigit(char c);

// Writes every character `escape` picks as "%xx" (two upper-case hex digits)
// and the rest as they are; PercentUnescape reads both forms back. A "%" not
// followed by two hex digits reads as itself.
std::string PercentEscape(std::string_view text, bool (*escape)(char));
std::string PercentUnescape(std::string_view text);

}  // namespace corvane::core
