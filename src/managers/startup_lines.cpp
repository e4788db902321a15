/*
 * Reads and writes the lines of the startup list files. An entry line is "location#name|data" in
 * its plain form, used only when neither name holds '#', '|' or a control character and the value
 * is a REG_SZ whose text keeps every byte. Otherwise the names are percent-escaped and a tab and a
 * type tag follow: REG_SZ, REG_EXPAND_SZ, REG_DWORD, or hex(type) after comma-separated byte
 * pairs. A file line is "startup#copy", with "|E" for a disabled file, escaped and tagged when a
 * path holds a separator. List files are read skipping blank lines and written whole, each line
 * ending in CRLF.
 */
#include "managers/startup_lines.h"

#include <charconv>

#include "core/hex_text.h"
#include "core/text.h"
#include "formats/text_encoding.h"
#include "platform/staged_file.h"

namespace corvane::managers {
namespace {

constexpr std::string_view kEscapedTag = "escaped";
constexpr std::string_view kHexTagStart = "hex(";

// '%' is escaped too, so PercentUnescape never mistakes a literal percent sign for an escape.
bool NeedsEscape(char c) {
  return c == '%' || c == '#' || c == '|' || static_cast<unsigned char>(c) < 0x20;
}

// Unlike NeedsEscape this lets '%' through: the plain form is never unescaped, so a percent sign
// there is read back as it stands.
bool HasSeparator(std::string_view text) {
  for (char c : text)
    if (c == '#' || c == '|' || static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

std::string Escape(std::string_view text) {
  return core::PercentEscape(text, NeedsEscape);
}

// Reads pairs of hex digits split by single commas: "1f,20" gives bytes 31 and 32. Empty text
// gives no bytes, an odd digit or any other separator gives nullopt, and one trailing comma is
// accepted.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  size_t i = 0;
  while (i < text.size()) {
    if (i + 1 >= text.size() || core::HexDigit(text[i]) < 0 || core::HexDigit(text[i + 1]) < 0)
      return std::nullopt;
    bytes.push_back(
        static_cast<uint8_t>(core::HexDigit(text[i]) * 16 + core::HexDigit(text[i + 1])));
    i += 2;
    if (i < text.size()) {
      if (text[i] != ',') return std::nullopt;
      ++i;
    }
  }
  return bytes;
}

// The type of a tag at a line's end; nullopt when it is none of ours.
struct Tag {
  uint32_t type = core::kRegSz;
  bool hex = false;
};
// Names must match exactly. A hex tag needs at least one digit between "hex(" and ")", so its
// length is over 5, and the digits must all be read: "hex(7)" gives type 7 with hex set.
std::optional<Tag> ParseTag(std::string_view tag) {
  if (tag == "REG_SZ") return Tag{core::kRegSz, false};
  if (tag == "REG_EXPAND_SZ") return Tag{core::kRegExpandSz, false};
  if (tag == "REG_DWORD") return Tag{core::kRegDword, false};
  if (tag.size() > kHexTagStart.size() + 1 && tag.substr(0, kHexTagStart.size()) == kHexTagStart &&
      tag.back() == ')') {
    const std::string_view digits = tag.substr(kHexTagStart.size(), tag.size() - 5);
    uint32_t type = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), type);
    if (ec == std::errc() && end == digits.data() + digits.size()) return Tag{type, true};
  }
  return std::nullopt;
}

// A tab would be taken for the tag separator on reading, and a line break would split the line.
bool IsPlainString(const core::RawValue& value, std::string_view text) {
  if (value.type != core::kRegSz) return false;
  // A string the text form would change (no terminator, something after the
  // first NUL, a line break) keeps its bytes.
  return core::RawValue::String(text) == value && text.find_first_of("\r\n\t") == std::string::npos;
}

// Strips spaces only, not tabs.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// String types give their text, a DWORD its decimal number, any other type empty text.
std::string EntryLine::DataText() const {
  switch (value.type) {
    case core::kRegSz:
    case core::kRegExpandSz:
      return value.AsString();
    case core::kRegDword:
      return std::to_string(value.AsDword());
    default:
      return {};
  }
}

std::string FormatEntryLine(const EntryLine& entry) {
  const std::string text = entry.DataText();
  const bool plain_names = !HasSeparator(entry.location) && !HasSeparator(entry.name);
  if (plain_names && IsPlainString(entry.value, text))
    return entry.location + "#" + entry.name + "|" + text;

  std::string line = Escape(entry.location) + "#" + Escape(entry.name) + "|";
  // The text form is used for a string type whose text rebuilds the same value and holds no line
  // break, and for a DWORD of exactly 4 bytes; anything else is written as hex bytes with its
  // numeric type.
  const bool text_form =
      (entry.value.type == core::kRegSz || entry.value.type == core::kRegExpandSz)
          ? core::RawValue::String(text, entry.value.type) == entry.value &&
                text.find_first_of("\r\n") == std::string::npos
          : entry.value.type == core::kRegDword && entry.value.data.size() == 4;
  if (!text_form)
    return line + core::HexBytes(entry.value.data) + "\t" + std::string(kHexTagStart) +
           std::to_string(entry.value.type) + ")";
  const char* tag = entry.value.type == core::kRegSz         ? "REG_SZ"
                    : entry.value.type == core::kRegExpandSz ? "REG_EXPAND_SZ"
                                                             : "REG_DWORD";
  // A tab inside the text is kept: parsing splits at the last tab, which is this one.
  return line + text + "\t" + tag;
}

std::optional<EntryLine> ParseEntryLine(std::string_view line) {
  // The last tab is taken, so only the tag after it decides the tagged form.
  const size_t tab = line.rfind('\t');
  if (tab != std::string_view::npos) {
    if (auto tag = ParseTag(line.substr(tab + 1))) {
      const std::string_view body = line.substr(0, tab);
      const size_t hash = body.find('#');
      const size_t bar = hash == std::string_view::npos ? hash : body.find('|', hash + 1);
      if (hash != std::string_view::npos && bar != std::string_view::npos) {
        EntryLine e;
        e.location = core::PercentUnescape(body.substr(0, hash));
        e.name = core::PercentUnescape(body.substr(hash + 1, bar - hash - 1));
        const std::string_view data = body.substr(bar + 1);
        // Only the names were escaped; the data is read as it stands.
        if (tag->hex) {
          if (auto bytes = ParseHexBytes(data)) {
            e.value = core::RawValue::Binary(std::move(*bytes), tag->type);
            return e;
          }
        } else if (tag->type == core::kRegDword) {
          uint32_t n = 0;
          auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), n);
          if (ec == std::errc() && end == data.data() + data.size()) {
            e.value = core::RawValue::Dword(n);
            return e;
          }
        } else {
          // String data is taken as written, with the tagged type.
          e.value = core::RawValue::String(data, tag->type);
          return e;
        }
      }
    }
  }
  // The plain form: split at the first '#' and the first '|' after it.
  const size_t hash = line.find('#');
  // A line with no '#' is not an entry line.
  if (hash == std::string_view::npos) return std::nullopt;
  const size_t bar = line.find('|', hash + 1);
  EntryLine e;
  e.location = std::string(line.substr(0, hash));
  // A line with no '|' gives the rest as the name and an empty string as the value.
  if (bar == std::string_view::npos) {
    e.name = std::string(line.substr(hash + 1));
    e.value = core::RawValue::String("");
  } else {
    e.name = std::string(line.substr(hash + 1, bar - hash - 1));
    e.value = core::RawValue::String(line.substr(bar + 1));
  }
  return e;
}

std::string FormatFileLine(const FileLine& entry) {
  // The escaped tag goes after the disabled mark, so "|E" is still the end of the body once the
  // tag is cut off.
  const std::string suffix = entry.disabled ? "|E" : "";
  if (!HasSeparator(entry.startup_path) && !HasSeparator(entry.copy_path))
    return entry.startup_path + "#" + entry.copy_path + suffix;
  return Escape(entry.startup_path) + "#" + Escape(entry.copy_path) + suffix + "\t" +
         std::string(kEscapedTag);
}

std::optional<FileLine> ParseFileLine(std::string_view line) {
  bool escaped = false;
  const size_t tab = line.rfind('\t');
  // Only a last tab followed by exactly "escaped" marks an escaped line.
  if (tab != std::string_view::npos && line.substr(tab + 1) == kEscapedTag) {
    escaped = true;
    line = line.substr(0, tab);
  }
  const size_t hash = line.find('#');
  if (hash == std::string_view::npos) return std::nullopt;
  const size_t bar = line.find('|', hash + 1);
  FileLine f;
  std::string_view startup = line.substr(0, hash);
  std::string_view copy =
      bar == std::string_view::npos ? line.substr(hash + 1) : line.substr(hash + 1, bar - hash - 1);
  // A file is disabled only when exactly "E" follows the first '|' after the '#'.
  f.disabled = bar != std::string_view::npos && line.substr(bar + 1) == "E";
  f.startup_path = escaped ? core::PercentUnescape(startup) : std::string(startup);
  f.copy_path = escaped ? core::PercentUnescape(copy) : std::string(copy);
  return f;
}

// A missing file gives an empty list and no problem; any other read failure gives an empty list
// and, when problem is given, text naming the path and the failure.
std::vector<std::string> ReadListFile(platform::FileSystem& files, std::string_view path,
                                      std::string* problem) {
  std::vector<std::string> lines;
  platform::Status status;
  auto bytes = files.ReadFile(path, platform::kReadLimitDefault, &status);
  if (!bytes) {
    if (problem && !status.not_found())
      *problem = std::string(path) + " " +
                 platform::ReadFailureText(status, platform::kReadLimitDefault) + "; not read";
    return lines;
  }
  for (auto& line : formats::SplitLines(formats::DecodeText(*bytes)))
    if (!core::Trim(line).empty()) lines.push_back(std::move(line));
  return lines;
}

platform::Status WriteListFile(platform::FileSystem& files, std::string_view path,
                               const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last too, ends in CRLF; an empty vector writes an empty file.
  for (const auto& line : lines) text += line + "\r\n";
  // The lists are the only record of what was disabled or removed; a full
  // disk must not cut one short.
  return platform::WriteFileReplacing(files, path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Compares with leading and trailing spaces ignored, and removes only the first match; returns
// whether one was found.
bool RemoveLine(std::vector<std::string>& lines, std::string_view line) {
  const std::string_view wanted = TrimView(line);
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (TrimView(*it) == wanted) {
      lines.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace corvane::managers
