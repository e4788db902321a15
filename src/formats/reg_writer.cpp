// Writes .reg files in the Registry Editor's own export layout. Every value is
// written in a form that imports back to exactly the bytes it had: strings
// that cannot be quoted without loss go out as hex(1).

#include <string>
#include <string_view>

#include "core/utf.h"
#include "formats/reg_file.h"
#include "formats/text_encoding.h"

namespace corvane::formats {
namespace {

using core::RawValue;

constexpr char kHexDigits[] = "0123456789abcdef";
// regedit wraps hex data once a line reaches this many characters.
constexpr size_t kHexWrapWidth = 77;

// Escapes a name or string for the inside of quotes. CR and LF cannot stand
// in a line, so they take the escapes regedit reads.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(c);
    }
  }
}

void AppendName(std::string& out, std::string_view name) {
  if (name.empty()) {
    out.push_back('@');
    return;
  }
  out.push_back('"');
  AppendEscaped(out, name);
  out.push_back('"');
}

// Characters regedit counts for the line width: UTF-16 units in version 5
// files, bytes in ANSI files.
size_t TextWidth(std::string_view utf8, RegFileVersion version) {
  size_t width = 0;
  for (char ch : utf8) {
    auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) != 0x80) ++width;
    if (c >= 0xF0 && version == RegFileVersion::Regedit5) ++width;  // surrogate pair
  }
  return width;
}

std::u16string_view Units(const std::vector<uint8_t>& data, std::u16string& buffer) {
  buffer.resize(data.size() / 2);
  for (size_t i = 0; i < buffer.size(); ++i)
    buffer[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return buffer;
}

// A REG_SZ that a quoted string gives back byte for byte: whole UTF-16 units,
// exactly one terminator at the end, no line breaks, paired surrogates.
bool IsQuotableString(const std::vector<uint8_t>& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  const size_t units = data.size() / 2;
  auto unit = [&data](size_t i) {
    return static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  };
  if (unit(units - 1) != 0) return false;
  for (size_t i = 0; i + 1 < units; ++i) {
    char16_t u = unit(i);
    if (u == 0 || u == '\r' || u == '\n') return false;
    if (u >= 0xD800 && u < 0xDC00) {
      if (i + 2 >= units) return false;
      char16_t next = unit(i + 1);
      if (next < 0xDC00 || next >= 0xE000) return false;
      ++i;
    } else if (u >= 0xDC00 && u < 0xE000) {
      return false;
    }
  }
  return true;
}

// REGEDIT4 files hold the string types as ANSI bytes.
std::vector<uint8_t> NarrowToAnsi(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  out.reserve(data.size() / 2);
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    uint8_t byte;
    out.push_back(UnitToCp1252Byte(unit, byte) ? byte : static_cast<uint8_t>('?'));
  }
  return out;
}

bool IsStringType(uint32_t type) {
  return type == core::kRegSz || type == core::kRegExpandSz || type == core::kRegMultiSz;
}

}  // namespace

RegWriter::RegWriter(RegFileVersion version, Sink sink)
    : version_(version), sink_(std::move(sink)) {
  if (version_ == RegFileVersion::Regedit5) {
    static constexpr uint8_t kBom[] = {0xFF, 0xFE};
    sink_(kBom, sizeof kBom);
    Emit("Windows Registry Editor Version 5.00\r\n");
  } else {
    Emit("REGEDIT4\r\n");
  }
}

namespace {

// Shows a refused name with its NUL characters spelled out.
std::string ShownName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '\0')
      out += "\\0";
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace

bool RegWriter::AcceptKey(core::RootKey root, std::string_view path) {
  key_text_ = std::string(core::RootKeyName(root)) + (path.empty() ? "" : "\\") + ShownName(path);
  skipping_key_ = path.find('\0') != std::string_view::npos;
  if (skipping_key_ && error_.empty())
    error_ = "the key " + key_text_ + " has a NUL character in its name, which a .reg file " +
             "cannot hold";
  return !skipping_key_;
}

bool RegWriter::AcceptValue(std::string_view name) {
  if (skipping_key_) return false;
  if (name.find('\0') == std::string_view::npos) return true;
  if (error_.empty())
    error_ = "the value \"" + ShownName(name) + "\" of " + key_text_ +
             " has a NUL character in its name, which a .reg file cannot hold";
  return false;
}

void RegWriter::Key(core::RootKey root, std::string_view path) {
  if (!AcceptKey(root, path)) return;
  line_.assign("\r\n[");
  line_ += core::RootKeyName(root);
  if (!path.empty()) {
    line_.push_back('\\');
    line_ += path;
  }
  line_ += "]\r\n";
  Emit(line_);
}

void RegWriter::DeletedKey(core::RootKey root, std::string_view path) {
  if (!AcceptKey(root, path)) return;
  line_.assign("\r\n[-");
  line_ += core::RootKeyName(root);
  if (!path.empty()) {
    line_.push_back('\\');
    line_ += path;
  }
  line_ += "]\r\n";
  Emit(line_);
}

void RegWriter::DeletedValue(std::string_view name) {
  if (!AcceptValue(name)) return;
  line_.clear();
  AppendName(line_, name);
  line_ += "=-\r\n";
  Emit(line_);
}

void RegWriter::Value(std::string_view name, const RawValue& value) {
  if (!AcceptValue(name)) return;
  line_.clear();
  AppendName(line_, name);
  line_.push_back('=');
  const auto& data = value.data;
  if (value.type == core::kRegSz && IsQuotableString(data)) {
    std::u16string units;
    line_.push_back('"');
    AppendEscaped(line_, core::Utf16ToUtf8(Units(data, units).substr(0, data.size() / 2 - 1)));
    line_.push_back('"');
  } else if (value.type == core::kRegDword && data.size() == 4) {
    uint32_t v = value.AsDword();
    line_ += "dword:";
    for (int shift = 28; shift >= 0; shift -= 4) line_.push_back(kHexDigits[(v >> shift) & 0xF]);
  } else {
    if (value.type == core::kRegBinary) {
      line_ += "hex:";
    } else {
      line_ += "hex(";
      char digits[8];
      int n = 0;
      uint32_t t = value.type;
      do {
        digits[n++] = kHexDigits[t & 0xF];
        t >>= 4;
      } while (t != 0);
      while (n > 0) line_.push_back(digits[--n]);
      line_ += "):";
    }
    size_t width = TextWidth(line_, version_);
    if (version_ == RegFileVersion::Regedit4 && IsStringType(value.type)) {
      std::vector<uint8_t> ansi = NarrowToAnsi(data);
      AppendHex(ansi.data(), ansi.size(), width);
    } else {
      AppendHex(data.data(), data.size(), width);
    }
  }
  line_ += "\r\n";
  Emit(line_);
}

// Bytes as "xx,xx,..." wrapped as regedit wraps them: a line that reaches the
// limit ends in "\" and the data goes on, indented by two spaces.
void RegWriter::AppendHex(const uint8_t* data, size_t size, size_t line_width) {
  line_.reserve(line_.size() + size * 3 + size / 8 + 8);
  for (size_t i = 0; i < size; ++i) {
    line_.push_back(kHexDigits[data[i] >> 4]);
    line_.push_back(kHexDigits[data[i] & 0xF]);
    if (i + 1 == size) break;
    line_.push_back(',');
    line_width += 3;
    if (line_width >= kHexWrapWidth) {
      line_ += "\\\r\n  ";
      line_width = 2;
    }
  }
}

void RegWriter::Finish() {
  Emit("\r\n");
}

void RegWriter::Emit(std::string_view utf8) {
  encoded_.clear();
  if (version_ == RegFileVersion::Regedit5) {
    std::u16string units = core::Utf8ToUtf16(utf8);
    encoded_.resize(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
      encoded_[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
      encoded_[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
  } else {
    std::string ansi = Utf8ToCp1252(utf8);
    encoded_.assign(ansi.begin(), ansi.end());
  }
  sink_(encoded_.data(), encoded_.size());
}

bool HasNulName(const std::vector<RegFileKey>& keys) {
  for (const auto& key : keys) {
    if (key.path.find('\0') != std::string::npos) return true;
    for (const auto& value : key.values)
      if (value.name.find('\0') != std::string::npos) return true;
  }
  return false;
}

void WriteRegKeys(RegWriter& writer, const std::vector<RegFileKey>& keys) {
  for (const auto& key : keys) {
    if (key.deleted) {
      writer.DeletedKey(key.root, key.path);
      continue;
    }
    writer.Key(key.root, key.path);
    for (const auto& value : key.values) {
      if (value.deleted)
        writer.DeletedValue(value.name);
      else
        writer.Value(value.name, value.value);
    }
  }
}

std::vector<uint8_t> WriteRegFile(const RegFile& file) {
  std::vector<uint8_t> out;
  RegWriter writer(file.version, [&out](const uint8_t* data, size_t size) {
    out.insert(out.end(), data, data + size);
  });
  WriteRegKeys(writer, file.keys);
  writer.Finish();
  return out;
}

}  // namespace corvane::formats
