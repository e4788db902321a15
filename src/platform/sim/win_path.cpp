#include "platform/sim/win_path.h"

#include <algorithm>

#include "platform/sim/name_fold.h"

namespace corvane::platform::sim {
namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char UpperLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Appends the names of text to parts, applying "." and "..". Names lose
// their trailing dots and spaces unless the path was given as it is
// ("\\?\" form).
void AddParts(std::string_view text, std::vector<std::string>& parts, bool as_given) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view name = text.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    while (!as_given && !name.empty() && (name.back() == '.' || name.back() == ' '))
      name.remove_suffix(1);
    if (!name.empty()) parts.emplace_back(name);
  }
}

}  // namespace

std::string WinPath::Text() const {
  // A name Windows would trim is kept only in the form that takes names as
  // they are.
  const bool as_given = std::any_of(parts.begin(), parts.end(), [](const std::string& name) {
    return name.back() == '.' || name.back() == ' ';
  });
  std::string out = as_given ? "\\\\?\\" : "";
  out += {drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

std::string WinPath::Key() const {
  return FoldUpper(Text());
}

bool WinPath::StartsWith(const WinPath& prefix) const {
  if (drive != prefix.drive || parts.size() < prefix.parts.size()) return false;
  for (size_t i = 0; i < prefix.parts.size(); ++i)
    if (!FoldEquals(parts[i], prefix.parts[i])) return false;
  return true;
}

std::optional<WinPath> ParseWinPath(std::string_view path, std::string_view current_dir) {
  std::string text(path);
  for (char& c : text)
    if (c == '/') c = '\\';
  std::string_view rest = text;
  const bool as_given = rest.starts_with("\\\\?\\");
  if (as_given) rest.remove_prefix(4);
  if (rest.starts_with("\\\\")) return std::nullopt;  // UNC and device paths

  WinPath out;
  if (rest.size() >= 2 && IsLetter(rest[0]) && rest[1] == ':') {
    out.drive = UpperLetter(rest[0]);
    rest.remove_prefix(2);
    // "C:name" is relative to the current folder of that drive; only the
    // current folder is known, so it counts when it is on the same drive.
    if (!rest.starts_with('\\') && !current_dir.empty()) {
      auto cur = ParseWinPath(current_dir);
      if (cur && cur->drive == out.drive) out.parts = cur->parts;
    }
  } else if (rest.starts_with('\\')) {
    auto cur = ParseWinPath(current_dir);
    if (cur) out.drive = cur->drive;  // root of the current drive
  } else {
    if (rest.empty()) return std::nullopt;
    auto cur = ParseWinPath(current_dir);
    if (!cur) return std::nullopt;
    out = *cur;
  }
  AddParts(rest, out.parts, as_given);
  return out;
}

std::filesystem::path HostPath(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string HostName(const std::filesystem::path& path) {
  std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace corvane::platform::sim
