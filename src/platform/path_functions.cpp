/*
 * Turns command-line and registry text into file paths and screens them. PathEnv::For looks up the
 * Windows folder and ProgramFilesDir once, and each function works from that snapshot.
 * ExtractCommandPath cleans a command line and hands it to ExtractPathFromCommand, and
 * ExpandPathVariables substitutes folder variables. The screens reject network, drive A:,
 * non-fixed-drive and malformed paths, and SplitClassNames sorts class names into file types and
 * extensions.
 */
#include "platform/path_functions.h"

#include <algorithm>

#include "core/text.h"

namespace corvane::platform {
namespace {

using core::ReplaceAll;
using core::UpperCase;

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

std::string RemoveQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

bool HasAnyOf(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

// The characters a real file path of a command line never contains.
constexpr std::string_view kNotInPaths = "%/*?\"<>|;,";

// Counts code points by counting every byte except UTF-8 continuation bytes (10xxxxxx), so a
// two-byte "é" counts as one.
size_t Utf8Length(std::string_view s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// program_files stays "" when the key cannot be opened or the value is missing or not a string;
// the Windows folder gets its trailing backslash here, so later replacements need not add one.
PathEnv PathEnv::For(Machine& machine, std::vector<std::string> non_fixed_drives,
                     FileSystem* files) {
  std::string program_files;
  if (auto key = machine.registry.OpenRead(core::RootKey::LocalMachine,
                                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion"))
    program_files = key->ReadString("ProgramFilesDir").value_or(std::string());
  return PathEnv{files ? *files : machine.files,
                 IncludeTrailingBackslash(machine.system.WindowsDirectory()),
                 std::move(program_files), std::move(non_fixed_drives)};
}

bool IsOnFixedDrive(const std::vector<std::string>& non_fixed_drives, std::string_view text) {
  // An entry names a drive ("E:", "Q:\"), so it can only occur where a colon
  // stands: the list, up to 24 entries, is compared at those places alone.
  for (size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    if (colon == 0) continue;
    // at starts at the letter before this colon, and an "X:" entry matches only when it lines up
    // there: "E:" against "copy e:\a" matches at the colon after "e".
    const std::string_view at = text.substr(colon - 1);
    for (const auto& drive : non_fixed_drives)
      if (drive.size() >= 2 && drive[1] == ':' && drive.size() <= at.size() &&
          core::ContainsText(at.substr(0, drive.size()), drive))
        return false;
  }
  // Entries not shaped like "X:" cannot be anchored to a colon, so they are searched for anywhere
  // in the text.
  for (const auto& drive : non_fixed_drives)
    if ((drive.size() < 2 || drive[1] != ':') && core::ContainsText(text, drive)) return false;
  return true;
}

bool PassesPathScreen(const PathEnv& env, std::string_view text) {
  if (text.find("\\\\") != std::string_view::npos) return false;
  if (core::ContainsText(text, "A:")) return false;
  return IsOnFixedDrive(env.non_fixed_drives, text);
}

std::string ExtractCommandPath(const PathEnv& env, std::string_view command_line) {
  std::string_view in = command_line;
  // Only one leading "@" is dropped, while every quote anywhere in the text is removed.
  if (!in.empty() && in.front() == '@') in.remove_prefix(1);
  std::string text = RemoveQuotes(in);

  static constexpr std::string_view kSystemRoot = "%SYSTEMROOT%\\";
  if (text.find('%') != std::string::npos) {
    std::string upper = UpperCase(text);
    if (upper.find(kSystemRoot) != std::string::npos)
      text = ReplaceAll(upper, kSystemRoot, env.windows_dir);
  }
  return ExtractPathFromCommand(env, text);
}

std::string ExtractPathFromCommand(const PathEnv& env, std::string_view command_line) {
  const std::string text(command_line);
  if (env.files.FileExists(text)) return text;

  const size_t c1 = text.find(':');
  const size_t c2 = c1 == std::string::npos ? std::string::npos : text.find(':', c1 + 1);
  // Index of the drive letter in front of the first colon, when there is one.
  const size_t from = (c1 == std::string::npos || c1 == 0) ? 0 : c1 - 1;

  // With one colon or none, the path is the folder up to the last backslash or colon plus the file
  // name: "rundll32.exe C:\x.dll,Run" gives folder "rundll32.exe C:\", tail "x.dll,Run", end 5 and
  // candidate "rundll32.exe C:\x.dll", and from 12 cuts that to "C:\x.dll".
  if (c2 == std::string::npos) {
    const size_t last_sep = text.find_last_of("\\:");
    const std::string folder = last_sep == std::string::npos ? "" : text.substr(0, last_sep + 1);
    const std::string tail = folder.empty() ? text : ReplaceAll(text, folder, "");
    // The file name runs from its start over the extension's letters, digits
    // and dots; whatever follows (arguments, ",Run") is cut off.
    const size_t dot = tail.find('.');
    size_t end = dot == std::string::npos ? 0 : dot;
    while (end < tail.size() && (IsAsciiAlnum(tail[end]) || tail[end] == '.')) ++end;
    const std::string candidate = folder + tail.substr(0, end);
    return from < candidate.size() ? candidate.substr(from) : candidate;
  }

  // A second path follows: cut just before its drive colon.
  const std::string candidate = text.substr(from, c2 - from);
  // The cut keeps the next drive letter, so "C:\a.exe D:\b.txt" gives "C:\a.exe D". Its extension
  // then runs past four characters, so the text goes through the full clean-up again, where only
  // one colon is left and the result is "C:\a.exe".
  if (platform::ExtractFileExt(candidate).size() > 4) return ExtractCommandPath(env, candidate);
  return candidate;
}

std::string ExpandPathVariables(const PathEnv& env, std::string_view text) {
  std::string out(text);
  if (!out.empty() && out.back() == '"') out.pop_back();
  if (!out.empty() && out.front() == '"') out.erase(0, 1);

  std::string windows_dir = env.windows_dir;
  // The trailing backslash is dropped because each variable is followed by its own; a drive root
  // such as "C:\" (three characters) keeps it.
  if (windows_dir.size() > 3 && windows_dir.back() == '\\') windows_dir.pop_back();
  const struct {
    std::string_view variable;
    const std::string& folder;
  } kVariables[] = {{"%SYSTEMROOT%", windows_dir},
                    {"%WINDIR%", windows_dir},
                    {"%PROGRAMFILES%", env.program_files_dir}};
  // Each variable is looked for in a fresh upper-case copy, so after any hit the whole text is
  // upper case: "%windir%\x.exe" with "C:\Windows\" gives "C:\WINDOWS\X.EXE".
  for (const auto& v : kVariables) {
    std::string upper = UpperCase(out);
    if (upper.find(v.variable) != std::string::npos)
      out = ReplaceAll(upper, v.variable, UpperCase(v.folder));
  }
  return out;
}

bool IsPlausibleFilePath(std::string_view text) {
  std::string t(text);
  std::replace(t.begin(), t.end(), '"', ' ');
  // Quotes become spaces, so a quoted path can pass this character test once the text is trimmed.
  if (HasAnyOf(core::Trim(t), kNotInPaths)) return false;

  const std::string ext = platform::ExtractFileExt(t);
  if (platform::ExtractFileName(t).empty() || ext.empty() || HasAnyOf(ext, kNotInPaths))
    return false;

  // A second colon is allowed only as the last character, so "C:\a:b.txt" fails.
  const size_t colon = t.find(':');
  if (colon != std::string::npos && t.size() >= 1) {
    const size_t next = t.find(':', colon + 1);
    if (next != std::string::npos && next < t.size() - 1) return false;
  }
  // This check reads the untrimmed text, so its first character must be the drive letter.
  return t.size() >= 2 && IsAsciiLetter(t[0]) && t[1] == ':';
}

bool IsPlainPathText(std::string_view text) {
  return Utf8Length(text) <= 260 && !HasAnyOf(text, "/*?\"<>|;.+-&@!,%");
}

void SplitClassNames(std::vector<std::string>& names, std::vector<std::string>& extensions) {
  static constexpr std::string_view kNotFileTypes[] = {"*", "Directory", "Folder", "Drive",
                                                       "Unknow"};
  // A name is dropped when it contains any listed part, compared case-sensitively; "Unknow" also
  // catches "Unknown".
  std::erase_if(names, [](const std::string& name) {
    return std::any_of(std::begin(kNotFileTypes), std::end(kNotFileTypes),
                       [&](std::string_view part) { return name.find(part) != std::string::npos; });
  });
  std::vector<std::string> kept;
  kept.reserve(names.size());
  for (auto& name : names) {
    if (!name.empty() && name.front() == '.')
      extensions.push_back(std::move(name));
    else
      kept.push_back(std::move(name));
  }
  names = std::move(kept);
}

}  // namespace corvane::platform
