#include "formats/ini_file.h"

#include <charconv>

#include "formats/text_encoding.h"

namespace corvane::formats {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// A line break inside a name or value would let the text become lines of its
// own on the next load, so it is flattened to a space.
std::string SingleLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// Decimal, or hexadecimal after a "$" or "0x" prefix, with an optional sign
// before either; blanks around the number are ignored.
std::optional<int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr uint64_t kMax = static_cast<uint64_t>(INT64_MAX);
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace

IniFile IniFile::Parse(const std::vector<uint8_t>& bytes) {
  IniFile ini;
  Section* section = nullptr;
  for (const std::string& raw : SplitLines(DecodeText(bytes))) {
    std::string_view line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      section = &ini.FindOrAdd(Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      continue;
    }
    size_t eq = line.find('=');
    if (section == nullptr || eq == std::string_view::npos) continue;  // garbage
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    bool known = false;
    for (const auto& e : section->entries) known = known || SameName(e.key, key);
    if (known) continue;  // the first of duplicate keys is the one read
    // The value is everything after "=" on the raw line, blanks included.
    section->entries.push_back({std::string(key), raw.substr(raw.find('=') + 1)});
  }
  return ini;
}

std::string IniFile::ToText() const {
  std::string text;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += "[" + sections_[i].name + "]\r\n";
    for (const auto& e : sections_[i].entries) text += e.key + "=" + e.value + "\r\n";
  }
  return text;
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  for (const auto& s : sections_)
    if (SameName(s.name, section)) return &s;
  return nullptr;
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
  for (auto& s : sections_)
    if (SameName(s.name, section)) return s;
  sections_.push_back({SingleLine(section), {}});
  return sections_.back();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  if (const Section* s = Find(section))
    for (const auto& e : s->entries)
      if (SameName(e.key, key)) return e.value;
  return std::string(def);
}

int64_t IniFile::ReadInteger(std::string_view section, std::string_view key, int64_t def) const {
  if (!ValueExists(section, key)) return def;
  return ParseInteger(ReadString(section, key)).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

core::DateTime IniFile::ReadDateTime(std::string_view section, std::string_view key,
                                     const core::DateTime& def) const {
  if (!ValueExists(section, key)) return def;
  core::DateTime value;
  if (!core::DateTime::FromIsoText(std::string(Trim(ReadString(section, key))), value)) return def;
  return value;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = FindOrAdd(section);
  for (auto& e : s.entries) {
    if (SameName(e.key, key)) {
      e.value = SingleLine(value);
      return;
    }
  }
  s.entries.push_back({SingleLine(key), SingleLine(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteDateTime(std::string_view section, std::string_view key,
                            const core::DateTime& value) {
  WriteString(section, key, value.ToIsoText());
}

bool IniFile::SectionExists(std::string_view section) const {
  return Find(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  if (const Section* s = Find(section))
    for (const auto& e : s->entries)
      if (SameName(e.key, key)) return true;
  return false;
}

void IniFile::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  for (auto& s : sections_)
    if (SameName(s.name, section))
      std::erase_if(s.entries, [&](const Entry& e) { return SameName(e.key, key); });
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const auto& e : s->entries) keys.push_back(e.key);
  return keys;
}

}  // namespace corvane::formats
