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

// What a reader takes before it calls a file damaged. No registry value comes
// near it (Windows advises keeping values under 2 KB, and its own large ones
// are a few MB); a value past it is refused with its line.
struct RegParseLimits {
  size_t max_value_bytes = size_t{64} << 20;
};

// Parses a whole file (any encoding regedit writes: UTF-16LE with BOM, UTF-8
// with or without BOM, ANSI as Windows-1252). On error nothing of the file is
// returned and error names the line.
bool ParseRegFile(const std::vector<uint8_t>& bytes, RegFile& out, RegParseError& error,
                  const RegParseLimits& limits = {});

// The same parse, handing each key with its values to sink as soon as it is
// read, so that a registry-sized file never sits in memory twice: the file's
// bytes are released once decoded, and no RegFile is built. The sink returns
// false to stop (the result is then false). On an error the keys before it
// have been handed on already; error names the line.
using RegKeySink = std::function<bool(RegFileVersion version, RegFileKey&& key)>;
bool ParseRegFileStreaming(std::vector<uint8_t>&& bytes, const RegKeySink& sink,
                           RegParseError& error, const RegParseLimits& limits = {});

// Writes .reg text the way regedit exports it, streaming to a sink so that a
// whole-registry export never sits in memory. The sink receives encoded bytes.
//
// A key or value name holding a NUL character cannot be carried by a .reg
// file (no reader takes it back as it was), so such a name is refused: the
// key (with its values) or the value is left out and the writer is no
// longer ok(). A caller must not present what it wrote as a complete file.
class RegWriter {
 public:
  using Sink = std::function<void(const uint8_t* data, size_t size)>;
  RegWriter(RegFileVersion version, Sink sink);                // writes BOM and header line
  void Key(core::RootKey root, std::string_view path);         // blank line + [ROOT\path]
  void DeletedKey(core::RootKey root, std::string_view path);  // [-ROOT\path]
  void Value(std::string_view name, const core::RawValue& value);
  void DeletedValue(std::string_view name);
  void Finish();  // final blank line

  // False once a name was refused; error() then names the first one.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool AcceptKey(core::RootKey root, std::string_view path);
  bool AcceptValue(std::string_view name);
  void Emit(std::string_view utf8);
  void AppendHex(const uint8_t* data, size_t size, size_t line_width);
  RegFileVersion version_;
  Sink sink_;
  std::string key_text_;       // the current key, for messages
  bool skipping_key_ = false;  // the current key was refused: its values go too
  std::string error_;
  std::string line_;              // reused for every line
  std::vector<uint8_t> encoded_;  // reused for the encoded bytes
};

// Whether a key path or value name among keys holds a NUL character, which
// RegWriter refuses.
bool HasNulName(const std::vector<RegFileKey>& keys);

// Writes keys, deletions included, in order: a .reg file's body.
void WriteRegKeys(RegWriter& writer, const std::vector<RegFileKey>& keys);

// Serialises a parsed file back (keys in order).
std::vector<uint8_t> WriteRegFile(const RegFile& file);

}  // namespace corvane::formats
