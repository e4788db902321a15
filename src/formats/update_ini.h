#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::formats {

// Its name beside the program, where Corvane stores it and the updater reads it.
inline constexpr const char* kUpdateIniName = "Update.ini";

// "Update.ini", the version file the vendor publishes at /update/Update.ini:
//
//   [Version]
//   Ver=5.1
//   [HTTP]
//   File1=https://www.corvane.com/update/Corvane.exe
//   File2=https://www.corvane.com/update/CorvaneUpdate.exe
//   [SHA256]
//   Corvane.exe=<64 hex digits>
//   CorvaneUpdate.exe=<64 hex digits>
//
// [HTTP] lines are kept as lines, in file order, duplicates included. The
// [SHA256] section gives each file's digest keyed by the file name it is
// saved under (names and hex digits in any case).
struct UpdateFileEntry {
  std::string line;       // the [HTTP] line as written ("File1=https://...")
  std::string address;    // the line after its first "=" (the whole line when it has none)
  std::string file_name;  // the line after its last "/" (the whole line when it has none)
  std::optional<std::string> sha256;  // lower-case hex, when [SHA256] gives a well-formed one
  std::string name_refusal;           // why file_name may not be saved ("" when it may)
};

struct UpdateIni {
  std::string offered_version;  // [Version] Ver, "" when missing
  std::vector<UpdateFileEntry> files;
};

UpdateIni ParseUpdateIni(const std::vector<uint8_t>& bytes);

// "" when name is a plain file name that can only land in the folder it is
// saved to; otherwise why not (empty, "." or "..", a path separator, a drive
// or stream colon, a character Windows does not allow in names, a trailing
// dot or space, or a reserved device name such as "CON").
std::string FileNameRefusal(std::string_view name);

}  // namespace corvane::formats
