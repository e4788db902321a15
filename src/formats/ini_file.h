#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"
#include "platform/file_system.h"

namespace corvane::formats {

// An INI file held in memory. Section and key names compare case-insensitively;
// the order of sections and keys as read is kept. Load is tolerant (UTF-8 with
// or without BOM, UTF-16 with BOM, otherwise Windows-1252; lines without "="
// and garbage are skipped). Save writes UTF-8 through a temporary file that
// then replaces the old one, so a failed write never leaves a half file.
class IniFile {
 public:
  IniFile() = default;

  // Reads the file; a missing or unreadable file gives an empty IniFile.
  static IniFile Load(platform::FileSystem& fs, std::string_view path);
  static IniFile Parse(const std::vector<uint8_t>& bytes);
  std::string ToText() const;  // CRLF line ends
  platform::Status Save(platform::FileSystem& fs, std::string_view path) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;
  int64_t ReadInteger(std::string_view section, std::string_view key, int64_t def = 0) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def = false) const;  // "1"/"0"
  platform::DateTime ReadDateTime(std::string_view section, std::string_view key,
                                  const platform::DateTime& def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteDateTime(std::string_view section, std::string_view key,
                     const platform::DateTime& value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(std::string_view section) const;
  Section& FindOrAdd(std::string_view section);
  std::vector<Section> sections_;
};

}  // namespace corvane::formats
