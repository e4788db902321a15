// Reads .reg files as the Registry Editor imports them. The whole file is
// decoded to UTF-8 once and then parsed line by line through string_views, so
// registry-sized files load without per-character allocations.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/hex_text.h"
#include "core/utf.h"
#include "formats/reg_file.h"
#include "formats/text_encoding.h"

namespace corvane::formats {
namespace {

using core::RawValue;
using core::RootKey;

constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

struct RootAlias {
  std::string_view name;
  RootKey root;
};

constexpr RootAlias kRootAliases[] = {
    {"HKEY_LOCAL_MACHINE", RootKey::LocalMachine},
    {"HKEY_CURRENT_USER", RootKey::CurrentUser},
    {"HKEY_CLASSES_ROOT", RootKey::ClassesRoot},
    {"HKEY_USERS", RootKey::Users},
    {"HKEY_CURRENT_CONFIG", RootKey::CurrentConfig},
    {"HKLM", RootKey::LocalMachine},
    {"HKCU", RootKey::CurrentUser},
    {"HKCR", RootKey::ClassesRoot},
    {"HKU", RootKey::Users},
    {"HKCC", RootKey::CurrentConfig},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::optional<RootKey> ParseRoot(std::string_view name) {
  for (const auto& alias : kRootAliases)
    if (EqualsNoCase(name, alias.name)) return alias.root;
  return std::nullopt;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

// Nothing but blanks or a comment left on the line.
bool IsLineEnd(std::string_view rest) {
  rest = TrimLeft(rest);
  return rest.empty() || rest[0] == ';';
}

// Appends UTF-8 text as UTF-16LE bytes, as core::Utf8ToUtf16 decodes it:
// encoded surrogates come back as the lone code unit they stand for.
void AppendUtf16Le(std::string_view s, std::vector<uint8_t>& out) {
  auto unit = [&out](uint32_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  };
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      unit(c);
      ++i;
      continue;
    }
    const core::Utf8Sequence seq = core::DecodeUtf8(s, i, core::Utf8Rules::Shape);
    if (seq.length == 0) {
      unit(0xFFFD);
      ++i;
      continue;
    }
    i += seq.length;
    uint32_t cp = seq.code_point;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
}

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // Next line without its CR LF or LF; false at the end of the text.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const char* begin = text_.data() + pos_;
    const void* nl = std::memchr(begin, '\n', text_.size() - pos_);
    size_t end =
        nl ? static_cast<size_t>(static_cast<const char*>(nl) - text_.data()) : text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }
  // The last line read was the text's end with no line break after it.
  bool LastLineUnterminated() const { return pos_ > text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

std::string SizeText(size_t bytes) {
  constexpr size_t kMb = size_t{1} << 20;
  return bytes % kMb == 0 ? std::to_string(bytes / kMb) + " MB" : std::to_string(bytes) + " bytes";
}

class Parser {
 public:
  Parser(std::string_view text, const RegKeySink& sink, RegParseError& error,
         const RegParseLimits& limits)
      : lines_(text), sink_(sink), error_(error), limits_(limits) {}

  bool Run() {
    std::string_view line;
    if (!lines_.Next(line)) return Fail(0, "the file is empty");
    std::string_view header = TrimRight(TrimLeft(line));
    if (header == kHeader5) {
      version_ = RegFileVersion::Regedit5;
    } else if (header == kHeader4) {
      version_ = RegFileVersion::Regedit4;
    } else {
      return Fail(0, "not a registry file: the first line is not a Registry Editor header");
    }
    while (lines_.Next(line)) {
      line = TrimLeft(line);
      if (line.empty() || line[0] == ';') continue;
      bool ok = line[0] == '[' ? ParseKey(line) : ParseValue(line);
      if (!ok) return false;
    }
    return Flush();
  }

  RegFileVersion version() const { return version_; }

 private:
  bool Fail(int line, std::string message) {
    error_.line = line;
    error_.message = std::move(message);
    return false;
  }
  bool Fail(std::string message) { return Fail(lines_.number(), std::move(message)); }

  // Hands the key read so far to the sink.
  bool Flush() {
    if (!has_key_) return true;
    has_key_ = false;
    if (!sink_(version_, std::move(key_))) return Fail(key_line_, "stopped");
    return true;
  }

  bool ParseKey(std::string_view line) {
    size_t close = line.rfind(']');
    if (close == std::string_view::npos) return Fail("key line without a closing \"]\"");
    if (!IsLineEnd(line.substr(close + 1))) return Fail("unexpected text after the key name");
    std::string_view name = line.substr(1, close - 1);
    if (!Flush()) return false;
    RegFileKey key;
    key.line = key_line_ = lines_.number();
    if (!name.empty() && name[0] == '-') {
      key.deleted = true;
      name.remove_prefix(1);
    }
    size_t slash = name.find('\\');
    std::string_view root_name = name.substr(0, slash);
    auto root = ParseRoot(root_name);
    if (!root) return Fail("unknown root key \"" + std::string(root_name) + "\"");
    key.root = *root;
    if (slash != std::string_view::npos) {
      std::string_view path = name.substr(slash + 1);
      while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
      key.path.assign(path);
    }
    key_ = std::move(key);
    has_key_ = true;
    return true;
  }

  bool ParseValue(std::string_view line) {
    RegFileValue value;
    std::string_view rest;
    if (line[0] == '@') {
      rest = line.substr(1);
    } else if (line[0] == '"') {
      size_t used = 0;
      if (!Unescape(line.substr(1), value.name, used)) return false;
      // "\0" reads as NUL in string data, but no name may hold one: the
      // registry would cut it short there, and our writer refuses it.
      if (value.name.find('\0') != std::string::npos)
        return Fail("a value name holds a NUL character");
      rest = line.substr(1 + used);
    } else {
      return Fail("unrecognised line");
    }
    if (!has_key_) return Fail("value line before any key");
    if (key_.deleted) return Fail("value line under a deleted key");
    rest = TrimLeft(rest);
    if (rest.empty() || rest[0] != '=') return Fail("expected \"=\" after the value name");
    rest = TrimLeft(rest.substr(1));
    const int first_line = lines_.number();
    if (!ParseData(rest, value)) return false;
    if (value.value.data.size() > limits_.max_value_bytes)
      return Fail(first_line, "the value is larger than " + SizeText(limits_.max_value_bytes) +
                                  ", more than a registry value holds");
    key_.values.push_back(std::move(value));
    return true;
  }

  // Reads a quoted text up to its closing quote (the opening one already
  // taken); used tells how many characters were consumed including the quote.
  bool Unescape(std::string_view s, std::string& out, size_t& used) {
    size_t i = s.find_first_of("\"\\");
    if (i != std::string_view::npos && s[i] == '"') {  // the common case: no escapes
      out.assign(s.substr(0, i));
      used = i + 1;
      return true;
    }
    out.clear();
    i = 0;
    while (i < s.size()) {
      char c = s[i++];
      if (c == '"') {
        used = i;
        return true;
      }
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (i == s.size()) break;
      char e = s[i++];
      switch (e) {
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case '0':
          out.push_back('\0');
          break;
        default:  // "\\", "\"" and, as regedit does, any other escaped character
          out.push_back(e);
          break;
      }
    }
    return Fail("unterminated quoted text");
  }

  bool ParseData(std::string_view rest, RegFileValue& value) {
    RawValue& raw = value.value;
    if (!rest.empty() && rest[0] == '"') {
      size_t used = 0;
      if (!Unescape(rest.substr(1), scratch_, used)) return false;
      if (!IsLineEnd(rest.substr(1 + used))) return Fail("unexpected text after the string");
      raw.type = core::kRegSz;
      raw.data.reserve(scratch_.size() * 2 + 2);
      AppendUtf16Le(scratch_, raw.data);
      raw.data.push_back(0);
      raw.data.push_back(0);
      return true;
    }
    if (!rest.empty() && rest[0] == '-') {
      if (!IsLineEnd(rest.substr(1))) return Fail("unexpected text after \"-\"");
      value.deleted = true;
      return true;
    }
    if (StartsWithNoCase(rest, "dword:")) return ParseDword(rest.substr(6), raw);
    if (StartsWithNoCase(rest, "hex")) {
      rest.remove_prefix(3);
      uint32_t type = core::kRegBinary;
      if (!rest.empty() && rest[0] == '(') {
        size_t close = rest.find(')');
        if (close == std::string_view::npos || close < 2 || close > 9)
          return Fail("bad value type in \"hex(...)\"");
        type = 0;
        for (char c : rest.substr(1, close - 1)) {
          int d = core::HexDigit(c);
          if (d < 0) return Fail("bad value type in \"hex(...)\"");
          type = (type << 4) | static_cast<uint32_t>(d);
        }
        rest.remove_prefix(close + 1);
      }
      if (rest.empty() || rest[0] != ':') return Fail("expected \":\" after \"hex\"");
      raw.type = type;
      if (!ParseHexBytes(rest.substr(1), raw.data)) return false;
      if (version_ == RegFileVersion::Regedit4) WidenAnsiText(raw);
      return true;
    }
    return Fail("unrecognised value data");
  }

  bool ParseDword(std::string_view rest, RawValue& raw) {
    uint32_t v = 0;
    size_t n = 0;
    while (n < rest.size() && core::HexDigit(rest[n]) >= 0) {
      if (n == 8) return Fail("dword value longer than 8 hex digits");
      v = (v << 4) | static_cast<uint32_t>(core::HexDigit(rest[n]));
      ++n;
    }
    if (n == 0 || !IsLineEnd(rest.substr(n))) return Fail("bad dword value");
    raw = RawValue::Dword(v);
    return true;
  }

  // Comma-separated hex bytes; a trailing "\" continues on the next line.
  bool ParseHexBytes(std::string_view s, std::vector<uint8_t>& out) {
    const int first_line = lines_.number();
    // A list ending in a comma, or in half a byte where the file stops
    // mid-line, is what a cut-off file looks like; loading it would shorten
    // the value without a word.
    bool after_comma = false;
    bool half_byte = false;
    const auto cut_off = [&] {
      return Fail("the file ends inside the value begun on line " + std::to_string(first_line));
    };
    for (;;) {
      s = TrimLeft(s);
      if (s.empty() || s[0] == ';') {
        if (after_comma)
          return Fail("the value begun on line " + std::to_string(first_line) +
                      " ends in a comma: the file is cut off");
        if (half_byte && lines_.LastLineUnterminated()) return cut_off();
        return true;
      }
      if (s[0] == '\\') {
        if (!IsBlankRest(s.substr(1))) return Fail("unexpected text after \"\\\"");
        if (!NextDataLine(s)) return cut_off();
        continue;
      }
      int hi = core::HexDigit(s[0]);
      if (hi < 0) return Fail("bad hex data");
      int lo = s.size() > 1 ? core::HexDigit(s[1]) : -1;
      half_byte = lo < 0;
      after_comma = false;
      if (lo >= 0) {
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
        s.remove_prefix(2);
      } else {
        out.push_back(static_cast<uint8_t>(hi));
        s.remove_prefix(1);
      }
      s = TrimLeft(s);
      if (s.empty() || s[0] == ';' || s[0] == '\\') continue;
      if (s[0] != ',') return Fail("bad hex data");
      s.remove_prefix(1);
      after_comma = true;
    }
  }

  static bool IsBlankRest(std::string_view s) { return TrimLeft(s).empty(); }

  // The continuation of a hex value; blank and comment lines in between are
  // skipped as regedit does.
  bool NextDataLine(std::string_view& s) {
    std::string_view line;
    while (lines_.Next(line)) {
      line = TrimLeft(line);
      if (line.empty() || line[0] == ';') continue;
      s = line;
      return true;
    }
    return false;
  }

  // REGEDIT4 files hold the string types as ANSI bytes; the registry keeps
  // them as UTF-16LE.
  static void WidenAnsiText(RawValue& raw) {
    if (raw.type != core::kRegSz && raw.type != core::kRegExpandSz && raw.type != core::kRegMultiSz)
      return;
    std::vector<uint8_t> wide;
    wide.reserve(raw.data.size() * 2);
    for (uint8_t b : raw.data) {
      char16_t u = Cp1252ByteToUnit(b);
      wide.push_back(static_cast<uint8_t>(u & 0xFF));
      wide.push_back(static_cast<uint8_t>(u >> 8));
    }
    raw.data = std::move(wide);
  }

  LineReader lines_;
  const RegKeySink& sink_;
  RegParseError& error_;
  RegParseLimits limits_;
  RegFileVersion version_ = RegFileVersion::Regedit5;
  RegFileKey key_;  // the key being read
  bool has_key_ = false;
  int key_line_ = 0;
  std::string scratch_;
};

// Decodes the file's bytes to UTF-8 the way regedit reads them.
bool DecodeRegText(const std::vector<uint8_t>& bytes, std::string& text, RegParseError& error) {
  switch (DetectEncoding(bytes)) {
    case TextEncoding::Utf16Le:
      if (bytes.size() % 2 != 0) {
        error = {0, "the UTF-16 file is truncated (odd number of bytes)"};
        return false;
      }
      text = core::Utf16BytesToUtf8(bytes.data() + 2, bytes.size() - 2);
      break;
    case TextEncoding::Utf16Be:
      error = {0, "UTF-16 big-endian files are not registry files"};
      return false;
    case TextEncoding::Utf8Bom:
      text.assign(bytes.begin() + 3, bytes.end());
      break;
    case TextEncoding::Utf8:
      text.assign(bytes.begin(), bytes.end());
      break;
    case TextEncoding::Cp1252:
      text =
          Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      break;
  }
  // A NUL character means the file is binary or in an encoding we did not
  // recognise (UTF-16 without its BOM, for instance).
  // On the header line that is the file as a whole, otherwise a damaged line.
  size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    int line = 1;
    for (size_t i = 0; i < nul; ++i) line += text[i] == '\n';
    error = {line == 1 ? 0 : line, "NUL character in the text: wrong encoding or not a text file"};
    return false;
  }
  return true;
}

}  // namespace

bool ParseRegFile(const std::vector<uint8_t>& bytes, RegFile& out, RegParseError& error,
                  const RegParseLimits& limits) {
  std::string text;
  if (!DecodeRegText(bytes, text, error)) return false;
  RegFile file;
  const RegKeySink collect = [&file](RegFileVersion version, RegFileKey&& key) {
    file.version = version;
    file.keys.push_back(std::move(key));
    return true;
  };
  Parser parser(text, collect, error, limits);
  if (!parser.Run()) return false;
  file.version = parser.version();
  out = std::move(file);
  return true;
}

bool ParseRegFileStreaming(std::vector<uint8_t>&& bytes, const RegKeySink& sink,
                           RegParseError& error, const RegParseLimits& limits) {
  std::string text;
  if (!DecodeRegText(bytes, text, error)) return false;
  std::vector<uint8_t>().swap(bytes);  // the decoded text is all that is needed now
  return Parser(text, sink, error, limits).Run();
}

}  // namespace corvane::formats
