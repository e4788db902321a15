// Fuzz entry point: the INI reader, and reading back what it writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using corvane::formats::IniFile;
  IniFile ini = IniFile::Parse(std::vector<uint8_t>(data, data + size));
  for (const std::string& section : ini.Sections()) {
    for (const std::string& key : ini.Keys(section)) {
      ini.ReadInteger(section, key);
      ini.ReadBool(section, key);
      ini.ReadDateTime(section, key, {});
    }
  }
  std::string text = ini.ToText();
  IniFile::Parse(std::vector<uint8_t>(text.begin(), text.end()));
  return 0;
}
