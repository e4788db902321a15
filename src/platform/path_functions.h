#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace corvane::platform {

// What the path functions need to know about the machine, looked up once per
// scan rather than once per value.
struct PathEnv {
  FileSystem& files;
  std::string windows_dir;        // the Windows folder with a trailing backslash
  std::string program_files_dir;  // "ProgramFilesDir" of the machine, no trailing backslash
  std::vector<std::string>
      non_fixed_drives;  // "E:" for every removable, remote, CD-ROM or RAM drive

  // files: the file system to ask, when not the machine's own.
  static PathEnv For(Machine& machine, std::vector<std::string> non_fixed_drives,
                     FileSystem* files = nullptr);
};

// No mention of a drive of the list ("E:", any case), wherever it stands in
// the text: as a path or inside an argument.
bool IsOnFixedDrive(const std::vector<std::string>& non_fixed_drives, std::string_view text);

// Not a network path, nothing on drive A:, nothing on a non-fixed drive.
bool PassesPathScreen(const PathEnv& env, std::string_view text);

// The first file path of a command line ("rundll32.exe C:\x.dll,Run" -> "C:\x.dll").
std::string ExtractCommandPath(const PathEnv& env, std::string_view command_line);
// The same without the first clean-up ("@" prefix, quotes, %SystemRoot%):
// the text as it is when it names a file, else the path cut from it.
std::string ExtractPathFromCommand(const PathEnv& env, std::string_view command_line);

// Replaces %systemroot%, %windir% and %ProgramFiles% (any case); the result is
// upper case when one of them was found.
std::string ExpandPathVariables(const PathEnv& env, std::string_view text);

// "X:\...\name.ext" without wildcard, quote, list or option characters.
bool IsPlausibleFilePath(std::string_view text);

// At most 260 characters and none of / * ? " < > | ; . + - & @ ! , %
bool IsPlainPathText(std::string_view text);

// Drops the names of the classes root that are not file types (wildcards,
// folders, drives, unknown), then moves the ".ext" names, in order, to extensions.
void SplitClassNames(std::vector<std::string>& names, std::vector<std::string>& extensions);

}  // namespace corvane::platform
