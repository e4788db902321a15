#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::formats {

// Decodes a text file tolerantly to UTF-8: UTF-16LE/BE with BOM, UTF-8 with or
// without BOM, otherwise Windows-1252.
std::string DecodeText(const std::vector<uint8_t>& bytes);

// Windows-1252 <-> UTF-8 (characters 1252 cannot hold become '?').
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

// What DecodeText found. Utf8 covers plain ASCII too.
enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp1252 };
TextEncoding DetectEncoding(const std::vector<uint8_t>& bytes);

// One Windows-1252 byte <-> one UTF-16 code unit. The five bytes 1252 leaves
// undefined map to the C1 controls of the same number, as Windows does, so
// every byte survives a round trip. ToCp1252 returns false for other units.
char16_t Cp1252ByteToUnit(uint8_t byte);
bool UnitToCp1252Byte(char16_t unit, uint8_t& byte);

// Splits text into lines at CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace corvane::formats
