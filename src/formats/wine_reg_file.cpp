// Reads Wine's registry files as wineserver loads them: one key header per
// section, meta lines starting with "#", values in the .reg syntax plus the
// str(2)/str(7) string forms. Strings are decoded to UTF-16 code units first
// because Wine escapes each unit of a surrogate pair separately.

#include <optional>
#include <string>
#include <string_view>

#include "core/hex_text.h"
#include "core/utf.h"
#include "formats/wine_reg_file.h"

namespace corvane::formats {
namespace {

using core::RawValue;

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
constexpr std::string_view kRelativeTo = ";; All keys relative to ";

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r')) --n;
  return s.substr(0, n);
}

// Appends one UTF-8 sequence from text[i] as UTF-16 units; a byte that does
// not start a well-formed sequence is taken as the code unit of the same number.
void AppendUtf8Char(std::string_view text, size_t& i, std::u16string& out) {
  const core::Utf8Sequence seq = core::DecodeUtf8(text, i, core::Utf8Rules::WellFormed);
  if (seq.length == 0) {
    out.push_back(static_cast<char16_t>(static_cast<uint8_t>(text[i])));
    ++i;
    return;
  }
  core::AppendUtf16(out, seq.code_point);
  i += seq.length;
}

// Decodes an escaped string up to the unescaped end character. Returns the
// position just after it, or nullopt when the line ends first.
std::optional<size_t> ParseEscaped(std::string_view text, size_t pos, char end,
                                   std::u16string& out) {
  out.clear();
  size_t i = pos;
  while (i < text.size() && text[i] != end) {
    if (text[i] != '\\') {
      AppendUtf8Char(text, i, out);
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    char c = text[i];
    switch (c) {
      case 'a':
        out.push_back(u'\a');
        ++i;
        break;
      case 'b':
        out.push_back(u'\b');
        ++i;
        break;
      case 'e':
        out.push_back(char16_t{0x1B});
        ++i;
        break;
      case 'f':
        out.push_back(u'\f');
        ++i;
        break;
      case 'n':
        out.push_back(u'\n');
        ++i;
        break;
      case 'r':
        out.push_back(u'\r');
        ++i;
        break;
      case 't':
        out.push_back(u'\t');
        ++i;
        break;
      case 'v':
        out.push_back(u'\v');
        ++i;
        break;
      case 'x': {  // up to four hex digits; "\x" alone is an x
        size_t k = i + 1;
        uint32_t unit = 0;
        while (k < text.size() && k < i + 5 && core::HexDigit(text[k]) >= 0)
          unit = unit * 16 + static_cast<uint32_t>(core::HexDigit(text[k++]));
        out.push_back(k == i + 1 ? u'x' : static_cast<char16_t>(unit));
        i = k;
        break;
      }
      default:
        if (c >= '0' && c <= '7') {  // up to three octal digits
          uint32_t unit = 0;
          size_t k = i;
          while (k < text.size() && k < i + 3 && text[k] >= '0' && text[k] <= '7')
            unit = unit * 8 + static_cast<uint32_t>(text[k++] - '0');
          out.push_back(static_cast<char16_t>(unit));
          i = k;
        } else {
          AppendUtf8Char(text, i, out);  // \\, \", \] and any other character as itself
        }
    }
  }
  if (i >= text.size()) return std::nullopt;
  return i + 1;
}

std::string UnitsToUtf8(const std::u16string& units) {
  return core::Utf16ToUtf8(units);
}

// String data as Windows stores it: the units and a terminating NUL.
std::vector<uint8_t> UnitsToData(const std::u16string& units) {
  std::vector<uint8_t> data;
  data.reserve(units.size() * 2 + 2);
  for (char16_t u : units) {
    data.push_back(static_cast<uint8_t>(u & 0xFF));
    data.push_back(static_cast<uint8_t>(u >> 8));
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

class Parser {
 public:
  Parser(const std::vector<uint8_t>& bytes, WineRegFile& out, RegParseError& error)
      : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        out_(out),
        error_(error) {}

  bool Run() {
    if (StartsWith(text_, "\xEF\xBB\xBF")) pos_ = 3;
    std::string_view line;
    if (!NextLine(line) || TrimRight(line) != kHeader)
      return Fail(0, "not a Wine registry file (no \"WINE REGISTRY Version 2\" header)");
    WineRegKey* key = nullptr;
    while (NextLine(line)) {
      std::string_view s = TrimRight(TrimLeft(line));
      if (s.empty()) continue;
      switch (s[0]) {
        case ';':
          if (StartsWith(s, kRelativeTo) && out_.base.empty()) {
            std::u16string units;
            std::string_view rest = s.substr(kRelativeTo.size());
            std::string with_end(rest);
            with_end.push_back('\n');
            if (ParseEscaped(with_end, 0, '\n', units)) out_.base = UnitsToUtf8(units);
          }
          break;
        case '[':
          if (!ParseKey(s)) return false;
          key = &out_.keys.back();
          break;
        case '#':
          if (!key) {
            if (StartsWith(s, "#arch=")) out_.arch = std::string(s.substr(6));
          } else if (s == "#link") {
            key->link = true;
          }
          break;  // #time, #class and other options carry nothing the registry needs here
        case '@':
        case '"':
          if (!key) return Fail(line_, "value without a key");
          if (!ParseValue(s, *key)) return false;
          break;
        default:
          return Fail(line_, "unrecognised line");
      }
    }
    return true;
  }

 private:
  bool NextLine(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    return true;
  }

  bool Fail(int line, std::string message) {
    error_.line = line;
    error_.message = std::move(message);
    out_ = WineRegFile{};
    return false;
  }

  bool ParseKey(std::string_view s) {
    std::u16string units;
    auto after = ParseEscaped(s, 1, ']', units);
    if (!after) return Fail(line_, "key name without closing \"]\"");
    // A .reg file cannot carry it, so an export would not load again.
    if (units.find(u'\0') != std::u16string::npos)
      return Fail(line_, "a key name holds a NUL character");
    std::string path = UnitsToUtf8(units);
    // Separators are single backslashes once unescaped; empty parts are not names.
    std::string clean;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('\\', start);
      if (end == std::string::npos) end = path.size();
      if (end > start) {
        if (!clean.empty()) clean.push_back('\\');
        clean.append(path, start, end - start);
      }
      start = end + 1;
    }
    WineRegKey key;
    key.path = std::move(clean);
    key.line = line_;
    out_.keys.push_back(std::move(key));
    return true;
  }

  bool ParseValue(std::string_view s, WineRegKey& key) {
    RegFileValue value;
    size_t i = 0;
    if (s[0] == '@') {
      i = 1;
    } else {
      std::u16string units;
      auto after = ParseEscaped(s, 1, '"', units);
      if (!after) return Fail(line_, "value name without closing quote");
      if (units.find(u'\0') != std::u16string::npos)
        return Fail(line_, "a value name holds a NUL character");
      value.name = UnitsToUtf8(units);
      i = *after;
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size() || s[i] != '=') return Fail(line_, "\"=\" expected after the value name");
    std::string_view data = TrimLeft(s.substr(i + 1));
    if (!ParseData(data, value.value)) return false;
    // A later line for the same name replaces the earlier one, as on load.
    for (auto& v : key.values) {
      if (v.name.size() == value.name.size() && EqualsAsciiNoCase(v.name, value.name)) {
        v.value = std::move(value.value);
        return true;
      }
    }
    key.values.push_back(std::move(value));
    return true;
  }

  static bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    for (size_t k = 0; k < a.size(); ++k) {
      char x = a[k], y = b[k];
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
      if (x != y) return false;
    }
    return true;
  }

  bool ParseString(std::string_view data, size_t open, uint32_t type, RawValue& out) {
    std::u16string units;
    auto after = ParseEscaped(data, open + 1, '"', units);
    if (!after) return Fail(line_, "string without closing quote");
    if (!TrimLeft(data.substr(*after)).empty()) return Fail(line_, "text after the string");
    out.type = type;
    out.data = UnitsToData(units);
    return true;
  }

  bool ParseData(std::string_view data, RawValue& out) {
    if (StartsWith(data, "\"")) return ParseString(data, 0, core::kRegSz, out);
    if (StartsWith(data, "str:\"")) return ParseString(data, 4, core::kRegSz, out);
    if (StartsWith(data, "str(2):\"")) return ParseString(data, 7, core::kRegExpandSz, out);
    if (StartsWith(data, "str(7):\"")) return ParseString(data, 7, core::kRegMultiSz, out);
    if (StartsWith(data, "dword:")) {
      std::string_view digits = data.substr(6);
      if (digits.empty() || digits.size() > 8) return Fail(line_, "bad dword");
      uint32_t v = 0;
      for (char c : digits) {
        if (core::HexDigit(c) < 0) return Fail(line_, "bad dword");
        v = v * 16 + static_cast<uint32_t>(core::HexDigit(c));
      }
      out = RawValue::Dword(v);
      return true;
    }
    uint32_t type = core::kRegBinary;
    std::string_view rest;
    if (StartsWith(data, "hex:")) {
      rest = data.substr(4);
    } else if (StartsWith(data, "hex(")) {
      size_t close = data.find(')');
      if (close == std::string_view::npos || close == 4 || close > 12 || close + 1 >= data.size() ||
          data[close + 1] != ':')
        return Fail(line_, "bad hex(type) form");
      type = 0;
      for (size_t k = 4; k < close; ++k) {
        if (core::HexDigit(data[k]) < 0) return Fail(line_, "bad hex(type) form");
        type = type * 16 + static_cast<uint32_t>(core::HexDigit(data[k]));
      }
      rest = data.substr(close + 2);
    } else {
      return Fail(line_, "unknown value type");
    }
    out.type = type;
    out.data.clear();
    return ParseHex(rest, out.data);
  }

  // Comma-separated bytes; a trailing backslash continues on the next line.
  bool ParseHex(std::string_view rest, std::vector<uint8_t>& bytes) {
    for (;;) {
      rest = TrimRight(TrimLeft(rest));
      bool more = !rest.empty() && rest.back() == '\\';
      if (more) rest.remove_suffix(1);
      size_t i = 0;
      while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        if (i >= rest.size()) break;
        int hi = core::HexDigit(rest[i]);
        int lo = i + 1 < rest.size() ? core::HexDigit(rest[i + 1]) : -1;
        if (hi < 0) return Fail(line_, "bad hex byte");
        if (lo < 0) {  // a single digit
          bytes.push_back(static_cast<uint8_t>(hi));
          i += 1;
        } else {
          bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
          i += 2;
        }
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        if (i < rest.size()) {
          if (rest[i] != ',') return Fail(line_, "bad hex byte");
          ++i;
        }
      }
      if (!more) return true;
      std::string_view next;
      if (!NextLine(next)) return Fail(line_, "hex data continues past the end of the file");
      rest = next;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 0;
  WineRegFile& out_;
  RegParseError& error_;
};

}  // namespace

bool ParseWineRegFile(const std::vector<uint8_t>& bytes, WineRegFile& out, RegParseError& error) {
  out = WineRegFile{};
  return Parser(bytes, out, error).Run();
}

}  // namespace corvane::formats
