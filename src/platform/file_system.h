#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "platform/value_types.h"

namespace corvane::platform {

// Windows file attribute bits.
inline constexpr uint32_t kAttrReadOnly = 0x1;
inline constexpr uint32_t kAttrHidden = 0x2;
inline constexpr uint32_t kAttrSystem = 0x4;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;
inline constexpr uint32_t kAttrNormal = 0x80;
inline constexpr uint32_t kAttrTemporary = 0x100;
inline constexpr uint32_t kAttrReparsePoint = 0x400;  // a junction or symbolic link

// What a file read whole may weigh, by its kind. Lists, INI and settings
// files are some lines: 16 MB is far past any real one, as for a machine
// folder's own settings. A .reg file (a registry backup, an add-on backup) may
// hold a whole registry.
inline constexpr uint64_t kReadLimitDefault = uint64_t{16} << 20;
inline constexpr uint64_t kReadLimitRegFile = uint64_t{2} << 30;

// Why ReadFile failed, in words to put after the file's name: "is not a
// regular file (a pipe, a device or a folder)", "is larger than 16 MB, more
// than such a file holds", "is in use by another program".
std::string ReadFailureText(Status status, uint64_t max_bytes);

struct DirEntry {
  std::string name;  // file name only
  uint32_t attributes = 0;
  uint64_t size = 0;
  DateTime write_time;  // local time
  bool is_directory() const { return (attributes & kAttrDirectory) != 0; }
};

struct FileVersionInfo {
  std::string company_name;
  std::string file_description;
  std::string file_version;
  std::string product_name;
};

// A file held open to be written over in place. It is opened without
// sharing, so a file another program has open cannot be opened at all, and
// nothing else opens it while this is held. Closed when destroyed.
class FileOverwriter {
 public:
  FileOverwriter() = default;
  FileOverwriter(const FileOverwriter&) = delete;
  FileOverwriter& operator=(const FileOverwriter&) = delete;
  virtual ~FileOverwriter() = default;

  // Writes at offset without truncating (a write past the end extends).
  virtual Status Write(uint64_t offset, std::span<const uint8_t> data) = 0;
  // Returns once what was written is on the disk, not just in the cache.
  virtual Status Flush() = 0;
};

// The file system of one machine. Paths are Windows paths in UTF-8
// ("C:\dir\file.txt"), compared case-insensitively; the "\\?\C:\..." form
// keeps names as given (see AsGivenPath).
//
// Links (symbolic links, junctions, mount points): reads follow them, but
// nothing is written, wiped or deleted through one. A change whose path
// passes through a linked folder fails with kErrorStoppedOnLink; so does a
// write, overwrite or copy onto a link. Deleting, renaming or recycling a
// link acts on the link itself.
class FileSystem {
 public:
  FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;
  virtual ~FileSystem() = default;

  // nullopt when the path does not exist.
  virtual std::optional<uint32_t> GetAttributes(std::string_view path) = 0;
  bool Exists(std::string_view path) { return GetAttributes(path).has_value(); }
  bool FileExists(std::string_view path) {
    auto a = GetAttributes(path);
    return a && (*a & kAttrDirectory) == 0;
  }
  bool DirectoryExists(std::string_view path) {
    auto a = GetAttributes(path);
    return a && (*a & kAttrDirectory) != 0;
  }
  virtual Status SetAttributes(std::string_view path, uint32_t attributes) = 0;

  // Lists a folder without "." and "..". Returns false when it cannot be
  // listed; visit returns false to stop early.
  virtual bool ForEachEntry(std::string_view dir,
                            const std::function<bool(const DirEntry&)>& visit) = 0;
  std::vector<DirEntry> List(std::string_view dir);
  // The same listing for callers that need only each entry's name and
  // attributes: size and write_time may be left zero. Walks over whole drives
  // use it, since a file system may have to ask for the rest entry by entry.
  virtual bool ForEachEntryBrief(std::string_view dir,
                                 const std::function<bool(const DirEntry&)>& visit) {
    return ForEachEntry(dir, visit);
  }

  virtual std::optional<uint64_t> FileSize(std::string_view path) = 0;
  // Reads a file whole. Only a regular file is read (a link counts as what it
  // points at): a pipe, a device or a folder is refused with
  // kErrorBadFileType without waiting on it, and a file larger than max_bytes
  // with kErrorFileTooLarge, so neither blocks nor fills the memory. nullopt
  // with *error set (when given) on any failure; a missing file is
  // not_found().
  std::optional<std::vector<uint8_t>> ReadFile(std::string_view path,
                                               uint64_t max_bytes = kReadLimitDefault,
                                               Status* error = nullptr) {
    return ReadLimited(path, max_bytes, error);
  }
  // What backends implement for ReadFile.
  virtual std::optional<std::vector<uint8_t>> ReadLimited(std::string_view path, uint64_t max_bytes,
                                                          Status* error) = 0;
  // Creates or replaces the file.
  virtual Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) = 0;
  virtual Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) = 0;
  virtual Status CopyFile(std::string_view from, std::string_view to, bool overwrite) = 0;
  // Renames or moves, replacing an existing target (atomic on one volume).
  virtual Status MoveFile(std::string_view from, std::string_view to) = 0;
  virtual Status DeleteFile(std::string_view path) = 0;
  // Creates the folder and any missing parents.
  virtual Status CreateDirectory(std::string_view path) = 0;
  virtual Status RemoveDirectory(std::string_view path) = 0;
  // Deletes a file or a folder with its contents to the Recycle Bin, where
  // the user can find it again. A missing path reports not_found().
  virtual Status DeleteToRecycleBin(std::string_view path) = 0;
  // Several paths to the Recycle Bin, each one's outcome in order. The default
  // takes them one by one; a backend whose every call costs far more than a
  // file does (the shell's) hands them over together.
  virtual std::vector<Status> DeleteManyToRecycleBin(std::span<const std::string> paths);
  // Deletes everything in the Recycle Bins of all drives for good, without
  // asking. A file system without a Recycle Bin reports access denied.
  virtual Status EmptyRecycleBin() { return Status::Error(kErrorAccessDenied); }
  // Writes data over an existing file at offset without truncating or
  // replacing it first, so the bytes land where the old ones were (a write
  // past the end extends the file). A missing file reports not_found().
  virtual Status OverwriteFile(std::string_view path, uint64_t offset,
                               const std::vector<uint8_t>& data) = 0;
  virtual std::optional<FileVersionInfo> VersionInfo(std::string_view path) = 0;

  // Opens an existing file for writes over it in place, alone (see
  // FileOverwriter). Null with *error set when it cannot be: missing
  // (not_found()), read-only or a folder (access denied), in use elsewhere
  // (sharing violation), a link (kErrorStoppedOnLink), a file with more than
  // one name, whose other names the writes would reach too
  // (kErrorTooManyLinks). The default writes through OverwriteFile.
  virtual std::unique_ptr<FileOverwriter> OpenForOverwrite(std::string_view path, Status* error);
  // Renames or moves like MoveFile, but never over an existing entry: then it
  // fails with kErrorAlreadyExists and changes nothing. The default asks
  // first, which a backend that can refuse in one call does better.
  virtual Status RenameNew(std::string_view from, std::string_view to);
  // Returns once everything written to the file is on the disk, not just in
  // the cache. A missing file reports not_found().
  virtual Status FlushFile(std::string_view path);
  // Renames a file over another in one step (the target may be missing), and
  // returns once the rename itself is on the disk. A read-only target or a
  // folder is refused with access denied and left as it was. The default is
  // MoveFile after those checks.
  virtual Status ReplaceFile(std::string_view from, std::string_view to);

  // The target path of a shell link (.lnk) file as the shell's link object
  // reports it for a raw GetPath: environment variables unexpanded. nullopt
  // when the file cannot be read or is no intact shell link; "" when the link
  // names no file system path.
  virtual std::optional<std::string> ShortcutTarget(std::string_view lnk_path) = 0;

  // Deletes a folder with everything in it, for good; read-only entries lose
  // the attribute first. A junction or link, given or inside, is removed
  // itself, never followed. Goes on past entries it cannot delete and reports the first
  // failure; a missing folder reports not_found().
  virtual Status DeleteTree(std::string_view dir);

  Status WriteText(std::string_view path, std::string_view text) {
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
};

// Path helpers on Windows paths.
std::string ExtractFileName(std::string_view path);  // after the last '\' or ':'
std::string ExtractFileDir(std::string_view path);   // before the last '\' (no trailing '\')
std::string ExtractFileExt(std::string_view path);   // ".ext" of the file name, or ""
std::string JoinPath(std::string_view dir, std::string_view name);
std::string IncludeTrailingBackslash(std::string_view path);

// The form of a full path that Windows takes as it is ("\\?\C:\..."),
// without trimming the trailing dots and spaces of a name.
inline constexpr std::string_view kAsGivenPrefix = "\\\\?\\";
// A full path with a name ending in "." or " " in that form, so the name is
// not trimmed into another (missing) one; any other path as it is.
std::string AsGivenPath(std::string_view path);

}  // namespace corvane::platform
