#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reg_value.h"

namespace corvane::formats {

// The Registry Editor's export formats: "REGEDIT4" (ANSI) and
// "Windows Registry Editor Version 5.00" (UTF-16LE with BOM, CRLF).
enum class RegFileVersion { Regedit4, Regedit5 };

struct RegFileValue {
  std::string name;      // "" is the default value ("@")
  bool deleted = false;  // "name"=-
  core::RawValue value;
};

struct RegFileKey {
  core::RootKey root = core::RootKey::LocalMachine;
  std::string path;      // below the root, no leading backslash; "" is the root itself
  bool deleted = false;  // [-KEY]
  std::vector<RegFileValue> values;
  int line = 0;  // line of the key header, for messages
};

struct RegFile {
  RegFileVersion version = RegFileVersion::Regedit5;
  std::vector<RegFileKey> keys;
};

struct RegParseError {
  int line = 0;  // 1-based; 0 when the file as a whole is wrong (encoding, header)
  std::string message;
};

// Parses a whole file (any encoding regedit writes: UTF-16LE with BOM, UTF-8
// with or without BOM, ANSI as Windows-1252). On error nothing of the file is
// returned and error names the line.
bool ParseRegFile(const std::vector<uint8_t>& bytes, RegFile& out, RegParseError& error);

// The same parse, handing each key with its values to sink as soon as it is
// read, so that a registry-sized file never sits in memory twice: the file's
// bytes are released once decoded, and no RegFile is built. The sink returns
// false to stop (the result is then false). On an error the keys before it
// have been handed on already; error names the line.
using RegKeySink = std::function<bool(RegFileVersion version, RegFileKey&& key)>;
bool ParseRegFileStreaming(std::vector<uint8_t>&& bytes, const RegKeySink& sink,
                           RegParseError& error);

// Writes .reg text the way regedit exports it, streaming to a sink so that a
// whole-registry export never sits in memory. The sink receives encoded bytes.
class RegWriter {
 public:
  using Sink = std::function<void(const uint8_t* data, size_t size)>;
  RegWriter(RegFileVersion version, Sink sink);                // writes BOM and header line
  void Key(core::RootKey root, std::string_view path);         // blank line + [ROOT\path]
  void DeletedKey(core::RootKey root, std::string_view path);  // [-ROOT\path]
  void Value(std::string_view name, const core::RawValue& value);
  void DeletedValue(std::string_view name);
  void Finish();  // final blank line

 private:
  void Emit(std::string_view utf8);
  void AppendHex(const uint8_t* data, size_t size, size_t line_width);
  RegFileVersion version_;
  Sink sink_;
  std::string line_;              // reused for every line
  std::vector<uint8_t> encoded_;  // reused for the encoded bytes
};

// Writes keys, deletions included, in order: a .reg file's body.
void WriteRegKeys(RegWriter& writer, const std::vector<RegFileKey>& keys);

// Serialises a parsed file back (keys in order).
std::vector<uint8_t> WriteRegFile(const RegFile& file);

}  // namespace corvane::formats
