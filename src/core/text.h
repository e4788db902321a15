#pragma once

#include <string>
#include <string_view>

namespace corvane::core {

// Text helpers used everywhere (ASCII case rules, as the checks need).
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
bool ContainsText(std::string_view haystack, std::string_view needle);  // case-insensitive
std::string Trim(std::string_view s);
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

}  // namespace corvane::core
