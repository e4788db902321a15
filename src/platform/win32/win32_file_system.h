#pragma once

#include "platform/file_system.h"

namespace corvane::platform::win32 {

// The live file system through kernel32 and version.dll. Paths are Windows
// paths in UTF-8; the "\\?\" form passes to Windows as it is (names ending
// in "." or " " keep them). Links are kept to as FileSystem says: every
// change first asks each folder on its way whether it is a reparse point,
// and files are written through a handle opened without following a link
// (CREATE_NEW, or FILE_FLAG_OPEN_REPARSE_POINT and the handle's own
// attributes and link count).
class Win32FileSystem : public FileSystem {
 public:
  std::optional<uint32_t> GetAttributes(std::string_view path) override;
  Status SetAttributes(std::string_view path, uint32_t attributes) override;
  bool ForEachEntry(std::string_view dir,
                    const std::function<bool(const DirEntry&)>& visit) override;
  std::optional<uint64_t> FileSize(std::string_view path) override;
  std::optional<std::vector<uint8_t>> ReadLimited(std::string_view path, uint64_t max_bytes,
                                                  Status* error) override;
  Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) override;
  Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) override;
  Status CopyFile(std::string_view from, std::string_view to, bool overwrite) override;
  Status MoveFile(std::string_view from, std::string_view to) override;
  Status DeleteFile(std::string_view path) override;
  Status CreateDirectory(std::string_view path) override;
  Status RemoveDirectory(std::string_view path) override;
  // Through the shell's file operation, silently and without asking.
  Status DeleteToRecycleBin(std::string_view path) override;
  // One shell file operation for all of them; a file it leaves behind is
  // then asked about alone, so each outcome is that file's own.
  std::vector<Status> DeleteManyToRecycleBin(std::span<const std::string> paths) override;
  // Through the shell, for every drive, silently.
  Status EmptyRecycleBin() override;
  Status OverwriteFile(std::string_view path, uint64_t offset,
                       const std::vector<uint8_t>& data) override;
  std::optional<FileVersionInfo> VersionInfo(std::string_view path) override;
  // One handle without sharing; Flush is FlushFileBuffers.
  std::unique_ptr<FileOverwriter> OpenForOverwrite(std::string_view path, Status* error) override;
  // MoveFileEx without leave to replace.
  Status RenameNew(std::string_view from, std::string_view to) override;
  Status FlushFile(std::string_view path) override;
  // MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
  Status ReplaceFile(std::string_view from, std::string_view to) override;
  // Through the shell's link object, as Windows itself resolves shortcuts.
  std::optional<std::string> ShortcutTarget(std::string_view lnk_path) override;
};

}  // namespace corvane::platform::win32
