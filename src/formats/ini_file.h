#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"

namespace corvane::formats {

// An INI file held in memory. Section and key names compare case-insensitively;
// the order of sections and keys as read is kept. Load is tolerant (UTF-8 with
// or without BOM, UTF-16 with BOM, otherwise Windows-1252; lines without "="
// and garbage are skipped). Files are read and written through the platform
// (platform/ini_files.h).
class IniFile {
 public:
  IniFile() = default;

  static IniFile Parse(const std::vector<uint8_t>& bytes);
  std::string ToText() const;  // CRLF line ends

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;
  int64_t ReadInteger(std::string_view section, std::string_view key, int64_t def = 0) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def = false) const;  // "1"/"0"
  core::DateTime ReadDateTime(std::string_view section, std::string_view key,
                              const core::DateTime& def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteDateTime(std::string_view section, std::string_view key, const core::DateTime& value);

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
