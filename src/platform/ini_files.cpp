#include "platform/ini_files.h"

namespace corvane::platform {

formats::IniFile LoadIniFile(FileSystem& fs, std::string_view path) {
  auto bytes = fs.ReadFile(path);
  return bytes ? formats::IniFile::Parse(*bytes) : formats::IniFile();
}

Status SaveIniFile(FileSystem& fs, std::string_view path, const formats::IniFile& ini) {
  const std::string temp = std::string(path) + ".tmp";
  Status status = fs.WriteText(temp, ini.ToText());
  if (status.ok()) status = fs.MoveFile(temp, path);
  if (!status.ok()) fs.DeleteFile(temp);
  return status;
}

}  // namespace corvane::platform
