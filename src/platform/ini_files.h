#pragma once

#include <string_view>

#include "formats/ini_file.h"
#include "platform/file_system.h"

namespace corvane::platform {

// Reads an INI file; a missing or unreadable file gives an empty IniFile.
// *error (when given) tells them apart: not_found() for a missing file, any
// other failure for one that is there but was refused (no regular file,
// larger than an INI file may be), which a caller must not write over.
formats::IniFile LoadIniFile(FileSystem& fs, std::string_view path, Status* error = nullptr);

// Writes UTF-8 through a StagedFile, so a failed write never leaves a half
// file and keeps the old one.
Status SaveIniFile(FileSystem& fs, std::string_view path, const formats::IniFile& ini);

}  // namespace corvane::platform
