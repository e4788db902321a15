#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::formats {

// Decodes a text file tolerantly to UTF-8: UTF-16LE/BE with BOM, UTF-8 with or
// without BOM, otherwise Windows-1252.
std::string DecodeText(const std::vector<uint8_t>& bytes);

// Windows-1252 <-> UTF-8 (characters 1252 cannot hold become '?').
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

// Splits text into lines at CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace corvane::formats
