#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/reg_file.h"

namespace corvane::formats {

// One key of a Wine registry file.
struct WineRegKey {
  std::string path;   // below the file's base, single backslashes, UTF-8
  bool link = false;  // "#link": the key is a symbolic link, its "SymbolicLinkValue" the target
  std::vector<RegFileValue> values;  // never `deleted`
  int line = 0;
};

// Wine's own registry files (system.reg, user.reg, userdef.reg in a prefix):
//   WINE REGISTRY Version 2
//   ;; All keys relative to REGISTRY\\Machine
//   #arch=win64
//   [Software\\Wine] 1797112641
//   #time=1dd8a83c3a055a4
//   "Name"="text with \\ \" \n \x263a escapes"
//   "Expand"=str(2):"%SystemRoot%"   "Multi"=str(7):"a\0b\0"
//   "Number"=dword:00000001          "Bytes"=hex(3):01,02,03
// (long hex data continues on the next line after a trailing backslash)
struct WineRegFile {
  std::string base;  // from the "relative to" comment: "REGISTRY\Machine", "" when absent
  std::string arch;  // "win64", "win32", "" when absent
  std::vector<WineRegKey> keys;
};

// Parses a whole file. Wine writes everything beyond ASCII as escapes; raw
// UTF-8 is accepted too. On error nothing is returned and error names the line.
bool ParseWineRegFile(const std::vector<uint8_t>& bytes, WineRegFile& out, RegParseError& error);

}  // namespace corvane::formats
