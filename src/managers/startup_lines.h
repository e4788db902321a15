#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reg_value.h"
#include "platform/file_system.h"

namespace corvane::managers {

// The Startup Manager's memory, kept in "RepairBackup" beside the program.
inline constexpr std::string_view kDisabledEntriesFile = "startup.dat";
inline constexpr std::string_view kRemovedEntriesFile = "removestartup.dat";
inline constexpr std::string_view kFileEntriesFile = "del.txt";
inline constexpr std::string_view kFileCopiesFolder = "del";
// The location of a win.ini entry in those files: "WIN.INI\Load", "WIN.INI\Run".
inline constexpr std::string_view kWinIniLocation = "WIN.INI";

// A registry value (or win.ini entry) taken out of its place: one line of
// startup.dat or removestartup.dat, "location#name|data".
//
// A plain string whose location and name hold no '#', '|' or tab is written
// exactly in that form, so the lines stay as every earlier version wrote
// them. Any other entry gets a tab and a type tag at the end of the line
// ("REG_EXPAND_SZ", "REG_DWORD", or "hex(N)" with the raw bytes as hex for
// the rest); in such a line '%', '#', '|' and control characters of the
// location and name are written as %xx, so a name holding '#' or '|' reads
// back the same. A line without a known tag is read the plain way, as a
// string.
struct EntryLine {
  std::string location;  // root name + "\" + key path, or "WIN.INI\" + section
  std::string name;
  core::RawValue value;  // the data with its type

  // The data as the lists show it: strings as stored, DWORD values as
  // decimal text, other types empty.
  std::string DataText() const;
};
std::string FormatEntryLine(const EntryLine& entry);
// nullopt for a line without '#'.
std::optional<EntryLine> ParseEntryLine(std::string_view line);

// A startup-folder file taken out of its folder: one line of del.txt,
// "startup path#copy path", with "|E" at the end while it is disabled (a
// removed one has none). Paths holding '#', '|', '%' or a tab are written
// %xx-escaped with a tab and "escaped" at the end of the line.
struct FileLine {
  std::string startup_path;
  std::string copy_path;
  bool disabled = false;
};
std::string FormatFileLine(const FileLine& entry);
std::optional<FileLine> ParseFileLine(std::string_view line);

// Reads a list file's lines (empty lines dropped); a missing file gives none.
// A file there that cannot be read (no regular file, past the size of a
// list, in use) gives none either, with *problem (when given) saying why
// ("C:\...\startup.dat is not a regular file ..."); it must then not be
// written over.
std::vector<std::string> ReadListFile(platform::FileSystem& files, std::string_view path,
                                      std::string* problem = nullptr);
// Writes the lines whole, each ended by CR LF.
platform::Status WriteListFile(platform::FileSystem& files, std::string_view path,
                               const std::vector<std::string>& lines);
// Removes the first line equal to line once both are trimmed; false when none is.
bool RemoveLine(std::vector<std::string>& lines, std::string_view line);

}  // namespace corvane::managers
