#include "platform/file_system.h"

#include <string>
#include <utility>

namespace corvane::platform {

std::string ReadFailureText(Status status, uint64_t max_bytes) {
  switch (status.error) {
    case kErrorBadFileType:
      return "is not a regular file (a pipe, a device or a folder)";
    case kErrorFileTooLarge: {
      const uint64_t mb = max_bytes >> 20;
      return "is larger than " +
             (mb != 0 ? std::to_string(mb) + " MB" : std::to_string(max_bytes) + " bytes") +
             ", more than such a file holds";
    }
    case kErrorFileNotFound:
    case kErrorPathNotFound:
      return "does not exist";
    case kErrorAccessDenied:
      return "is not open to this program (access denied)";
    case kErrorSharingViolation:
      return "is in use by another program";
    default:
      return "could not be read (Windows error " + std::to_string(status.error) + ")";
  }
}

std::vector<DirEntry> FileSystem::List(std::string_view dir) {
  std::vector<DirEntry> entries;
  ForEachEntry(dir, [&](const DirEntry& e) {
    entries.push_back(e);
    return true;
  });
  return entries;
}

std::vector<Status> FileSystem::DeleteManyToRecycleBin(std::span<const std::string> paths) {
  std::vector<Status> out;
  out.reserve(paths.size());
  for (const std::string& path : paths) out.push_back(DeleteToRecycleBin(path));
  return out;
}

namespace {

// Writes piece by piece through OverwriteFile, which finishes each call.
class PlainOverwriter final : public FileOverwriter {
 public:
  PlainOverwriter(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    return files_.OverwriteFile(path_, offset, std::vector<uint8_t>(data.begin(), data.end()));
  }
  Status Flush() override { return Status::Ok(); }

 private:
  FileSystem& files_;
  std::string path_;
};

}  // namespace

std::unique_ptr<FileOverwriter> FileSystem::OpenForOverwrite(std::string_view path, Status* error) {
  const auto attributes = GetAttributes(path);
  Status failed;
  if (!attributes)
    failed = Status::Error(kErrorFileNotFound);
  else if ((*attributes & (kAttrDirectory | kAttrReadOnly)) != 0)
    failed = Status::Error(kErrorAccessDenied);
  else
    failed = OverwriteFile(path, 0, {});  // a file that may not be written says so here
  if (error) *error = failed;
  if (!failed.ok()) return nullptr;
  return std::make_unique<PlainOverwriter>(*this, std::string(path));
}

Status FileSystem::RenameNew(std::string_view from, std::string_view to) {
  if (Exists(to)) return Status::Error(kErrorAlreadyExists);
  return MoveFile(from, to);
}

Status FileSystem::FlushFile(std::string_view path) {
  return FileExists(path) ? Status::Ok() : Status::Error(kErrorFileNotFound);
}

Status FileSystem::ReplaceFile(std::string_view from, std::string_view to) {
  if (auto target = GetAttributes(to); target && (*target & (kAttrDirectory | kAttrReadOnly)) != 0)
    return Status::Error(kErrorAccessDenied);
  return MoveFile(from, to);
}

Status FileSystem::DeleteTree(std::string_view dir) {
  const auto attributes = GetAttributes(dir);
  if (!attributes) return Status::Error(kErrorPathNotFound);
  if ((*attributes & kAttrDirectory) == 0) return Status::Error(kErrorDirectoryName);
  // A linked folder goes by itself; what it points at stays.
  if ((*attributes & kAttrReparsePoint) != 0) return RemoveDirectory(dir);
  Status first;
  auto note = [&first](const Status& s) {
    if (first.ok() && !s.ok()) first = s;
  };
  for (const DirEntry& entry : List(dir)) {
    const std::string child = AsGivenPath(JoinPath(dir, entry.name));
    if ((entry.attributes & kAttrReadOnly) != 0)
      SetAttributes(child, entry.attributes & ~kAttrReadOnly);
    if (!entry.is_directory())
      note(DeleteFile(child));
    else if ((entry.attributes & kAttrReparsePoint) != 0)
      note(RemoveDirectory(child));  // the link itself, not what it points to
    else
      note(DeleteTree(child));
  }
  if ((*attributes & kAttrReadOnly) != 0) SetAttributes(dir, *attributes & ~kAttrReadOnly);
  note(RemoveDirectory(dir));
  return first;
}

std::string ExtractFileName(std::string_view path) {
  auto pos = path.find_last_of("\\:");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ExtractFileDir(std::string_view path) {
  auto pos = path.find_last_of('\\');
  if (pos == std::string_view::npos) return {};
  // Keep the backslash of a drive root ("C:\", "\\?\C:\").
  if (pos == 2 && path.size() > 1 && path[1] == ':') return std::string(path.substr(0, 3));
  if (pos == 6 && path.starts_with(kAsGivenPrefix) && path[5] == ':')
    return std::string(path.substr(0, 7));
  return std::string(path.substr(0, pos));
}

std::string ExtractFileExt(std::string_view path) {
  std::string name = ExtractFileName(path);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string AsGivenPath(std::string_view path) {
  // Only a full path in its plain form: "\\?\" takes no "/", "." or "..".
  if (path.size() < 4 || path[1] != ':' || path[2] != '\\' ||
      path.find('/') != std::string_view::npos || path.find("\\\\") != std::string_view::npos)
    return std::string(path);
  bool trimmed = false;  // a name Windows would trim
  for (size_t start = 3; start < path.size();) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "." || part == "..") return std::string(path);
    trimmed = trimmed || part.back() == '.' || part.back() == ' ';
    start = end + 1;
  }
  return trimmed ? std::string(kAsGivenPrefix) + std::string(path) : std::string(path);
}

std::string IncludeTrailingBackslash(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  return IncludeTrailingBackslash(dir) + std::string(name);
}

}  // namespace corvane::platform
