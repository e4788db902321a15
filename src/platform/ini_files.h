#pragma once

#include <string_view>

#include "formats/ini_file.h"
#include "platform/file_system.h"

namespace corvane::platform {

// Reads an INI file; a missing or unreadable file gives an empty IniFile.
formats::IniFile LoadIniFile(FileSystem& fs, std::string_view path);

// Writes UTF-8 through a StagedFile, so a failed write never leaves a half
// file and keeps the old one.
Status SaveIniFile(FileSystem& fs, std::string_view path, const formats::IniFile& ini);

}  // namespace corvane::platform
