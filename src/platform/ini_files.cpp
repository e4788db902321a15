/*
 * Loads and saves INI files through a FileSystem: read bytes are parsed into an IniFile, and its
 * text is written back through WriteFileReplacing.
 */
#include "platform/ini_files.h"

#include "platform/staged_file.h"

namespace corvane::platform {

// At most kReadLimitDefault bytes are read; any failed read gives an empty IniFile and leaves the
// reason in error.
formats::IniFile LoadIniFile(FileSystem& fs, std::string_view path, Status* error) {
  auto bytes = fs.ReadFile(path, kReadLimitDefault, error);
  return bytes ? formats::IniFile::Parse(*bytes) : formats::IniFile();
}

Status SaveIniFile(FileSystem& fs, std::string_view path, const formats::IniFile& ini) {
  const std::string text = ini.ToText();
  return WriteFileReplacing(fs, path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace corvane::platform
