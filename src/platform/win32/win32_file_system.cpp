#include "platform/win32/win32_file_system.h"

#include "platform/win32/win.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "platform/win32/handles.h"
#include "platform/win32/time_convert.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

Status LastError() {
  return Status::Error(GetLastError());
}
Status FromBool(BOOL ok) {
  return ok ? Status::Ok() : LastError();
}

// Writes all of data to an open file in pieces a DWORD can count.
Status WriteAll(HANDLE file, const std::vector<uint8_t>& data) {
  size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr)) return LastError();
    if (written == 0) return Status::Error(kErrorDiskFull);
    done += written;
  }
  return Status::Ok();
}

// Refuses a change whose path passes through a reparse point (a symbolic
// link, junction or mount point standing for a folder on the way), since it
// would land wherever that points. The path itself is not asked about: a
// change that acts on a link (deletion, renaming) may name one. The drive
// root and a share are where the way starts.
Status RefuseLinkOnTheWay(std::string_view path) {
  std::wstring full;
  if (path.starts_with(kAsGivenPrefix)) {
    full = ToWide(path);
  } else {
    // The path as the call will take it: relative parts, "/" and trimmed
    // names resolved.
    const std::wstring given = ToWide(path);
    DWORD n = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (n == 0) return Status::Ok();  // the call itself will say what is wrong
    full.resize(n);
    n = GetFullPathNameW(given.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return Status::Ok();
    full.resize(n);
  }
  size_t start = 0;  // where the first name below the root begins
  if (full.starts_with(L"\\\\?\\") && full.size() > 7 && full[5] == L':' && full[6] == L'\\') {
    start = 7;
  } else if (full.size() > 3 && full[1] == L':' && full[2] == L'\\') {
    start = 3;
  } else if (full.starts_with(L"\\\\") && !full.starts_with(L"\\\\?\\") &&
             !full.starts_with(L"\\\\.\\")) {
    const size_t server_end = full.find(L'\\', 2);
    const size_t share_end =
        server_end == std::wstring::npos ? server_end : full.find(L'\\', server_end + 1);
    if (share_end == std::wstring::npos) return Status::Ok();
    start = share_end + 1;
  } else {
    return Status::Ok();
  }
  for (size_t end = full.find(L'\\', start); end != std::wstring::npos && end + 1 < full.size();
       end = full.find(L'\\', end + 1)) {
    const DWORD attributes = GetFileAttributesW(full.substr(0, end).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) break;  // nothing further exists
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Status::Error(kErrorStoppedOnLink);
  }
  return Status::Ok();
}

bool IsLink(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Opens a file to write it without following a link at its name: a new file
// (CREATE_NEW, which never follows), or, when create is false or the name is
// taken, the existing entry itself (FILE_FLAG_OPEN_REPARSE_POINT). What the
// handle holds is then checked, not the name, so a link put there meanwhile
// is caught too: a link or a folder is refused. info describes the file.
UniqueFile OpenToWrite(std::string_view path, DWORD access, DWORD share, bool create,
                       Status& status, BY_HANDLE_FILE_INFORMATION& info, bool& created) {
  status = RefuseLinkOnTheWay(path);
  created = false;
  if (!status.ok()) return UniqueFile();
  const std::wstring wide = ToWide(path);
  access |= FILE_READ_ATTRIBUTES;
  if (create) {
    UniqueFile made(CreateFileW(wide.c_str(), access, share, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (made) {
      created = true;
      info = {};
      info.nNumberOfLinks = 1;
      return made;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      status = Status::Error(error);
      return UniqueFile();
    }
  }
  UniqueFile file(CreateFileW(wide.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    status = LastError();
    return file;
  }
  if (!GetFileInformationByHandle(file.get(), &info)) {
    status = LastError();
    return UniqueFile();
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    status = Status::Error(kErrorStoppedOnLink);
    return UniqueFile();
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status = Status::Error(kErrorAccessDenied);
    return UniqueFile();
  }
  return file;
}

}  // namespace

std::optional<uint32_t> Win32FileSystem::GetAttributes(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

Status Win32FileSystem::SetAttributes(std::string_view path, uint32_t attributes) {
  if (Status s = RefuseLinkOnTheWay(path); !s.ok()) return s;
  return FromBool(SetFileAttributesW(ToWide(path).c_str(), attributes));
}

bool Win32FileSystem::ForEachEntry(std::string_view dir,
                                   const std::function<bool(const DirEntry&)>& visit) {
  const std::wstring pattern = ToWide(JoinPath(dir, "*"));
  WIN32_FIND_DATAW data;
  UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) {
    // A drive root has no "." entry, so an empty one reports "no files".
    return GetLastError() == ERROR_FILE_NOT_FOUND && DirectoryExists(dir);
  }
  do {
    const std::wstring_view name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    DirEntry entry;
    entry.name = FromWide(name);
    entry.attributes = data.dwFileAttributes;
    entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.write_time = LocalFromFileTime(data.ftLastWriteTime);
    if (!visit(entry)) break;
  } while (FindNextFileW(find.get(), &data));
  return true;
}

std::optional<uint64_t> Win32FileSystem::FileSize(std::string_view path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<std::vector<uint8_t>> Win32FileSystem::ReadLimited(std::string_view path,
                                                                 uint64_t max_bytes,
                                                                 Status* error) {
  auto fail = [&](uint32_t code) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = Status::Error(code);
    return std::nullopt;
  };
  UniqueFile file(CreateFileW(ToWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    // A folder is opened only with backup semantics: it is refused, not denied.
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return fail(kErrorBadFileType);
    return fail(code);
  }
  // Only a file on a disk is read: a pipe, a console or another device may
  // never answer, or never end. Asked of the handle held, not of the name.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return fail(kErrorBadFileType);
  const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > max_bytes) return fail(kErrorFileTooLarge);
  // One byte more than the file holds shows whether it grew meanwhile.
  std::vector<uint8_t> data;
  try {
    data.resize(static_cast<size_t>(size) + 1);
  } catch (const std::bad_alloc&) {
    return fail(kErrorFileTooLarge);
  }
  size_t done = 0;
  for (;;) {
    if (done == data.size()) {
      if (data.size() > max_bytes) return fail(kErrorFileTooLarge);
      try {
        data.resize(static_cast<size_t>(std::min<uint64_t>(max_bytes + 1, data.size() * 2)));
      } catch (const std::bad_alloc&) {
        return fail(kErrorFileTooLarge);
      }
    }
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
    DWORD read = 0;
    if (!::ReadFile(file.get(), data.data() + done, chunk, &read, nullptr))
      return fail(GetLastError());
    if (read == 0) break;
    done += read;
  }
  data.resize(done);
  if (error) *error = Status::Ok();
  return data;
}

Status Win32FileSystem::WriteFile(std::string_view path, const std::vector<uint8_t>& data) {
  Status status;
  BY_HANDLE_FILE_INFORMATION info;
  bool created = false;
  UniqueFile file = OpenToWrite(path, GENERIC_WRITE, FILE_SHARE_READ, true, status, info, created);
  if (!file) return status;
  // The file held is cut to nothing and written (its name may have been
  // swapped since, never what the handle holds).
  if (!created && !SetEndOfFile(file.get())) return LastError();
  return WriteAll(file.get(), data);
}

Status Win32FileSystem::AppendFile(std::string_view path, const std::vector<uint8_t>& data) {
  Status status;
  BY_HANDLE_FILE_INFORMATION info;
  bool created = false;
  UniqueFile file =
      OpenToWrite(path, FILE_APPEND_DATA, FILE_SHARE_READ, true, status, info, created);
  if (!file) return status;
  return WriteAll(file.get(), data);
}

Status Win32FileSystem::CopyFile(std::string_view from, std::string_view to, bool overwrite) {
  if (Status s = RefuseLinkOnTheWay(to); !s.ok()) return s;
  if (IsLink(to)) return Status::Error(kErrorStoppedOnLink);  // CopyFileW would write through it
  return FromBool(CopyFileW(ToWide(from).c_str(), ToWide(to).c_str(), overwrite ? FALSE : TRUE));
}

Status Win32FileSystem::MoveFile(std::string_view from, std::string_view to) {
  // A link itself is moved, and one at the target replaced.
  if (Status s = RefuseLinkOnTheWay(from); !s.ok()) return s;
  if (Status s = RefuseLinkOnTheWay(to); !s.ok()) return s;
  return FromBool(MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
}

Status Win32FileSystem::DeleteFile(std::string_view path) {
  if (Status s = RefuseLinkOnTheWay(path); !s.ok()) return s;  // a link itself goes
  return FromBool(DeleteFileW(ToWide(path).c_str()));
}

Status Win32FileSystem::CreateDirectory(std::string_view path) {
  const std::string dir = WithoutTrailingBackslash(std::string(path));
  if (dir.empty()) return Status::Error(kErrorPathNotFound);
  if (DirectoryExists(dir)) return Status::Ok();
  if (Status s = RefuseLinkOnTheWay(dir); !s.ok()) return s;
  const std::string parent = ExtractFileDir(dir);
  if (!parent.empty() && parent != dir && !DirectoryExists(parent)) {
    const Status made = CreateDirectory(parent);
    if (!made) return made;
  }
  if (CreateDirectoryW(ToWide(dir).c_str(), nullptr)) return Status::Ok();
  const Status failed = LastError();
  // Someone else may have made it in between.
  return failed.error == ERROR_ALREADY_EXISTS && DirectoryExists(dir) ? Status::Ok() : failed;
}

Status Win32FileSystem::RemoveDirectory(std::string_view path) {
  if (Status s = RefuseLinkOnTheWay(path); !s.ok()) return s;  // a junction itself goes
  return FromBool(RemoveDirectoryW(ToWide(path).c_str()));
}

namespace {

// The shell reads wildcards in its source list: a name with one would delete
// whatever else matches. A relative path would be taken from the current
// folder, and the bin only takes full paths.
bool RecyclablePath(std::string_view path) {
  return path.find_first_of("*?") == std::string_view::npos && path.size() >= 3 && path[1] == ':' &&
         path[2] == '\\';
}

}  // namespace

std::vector<Status> Win32FileSystem::DeleteManyToRecycleBin(std::span<const std::string> paths) {
  std::vector<Status> out(paths.size());
  std::vector<std::wstring> listed(paths.size());
  std::wstring from;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!RecyclablePath(paths[i])) {
      out[i] = Status::Error(kErrorInvalidParameter);
      continue;
    }
    if (Status s = RefuseLinkOnTheWay(paths[i]); !s.ok()) {
      out[i] = s;
      continue;
    }
    listed[i] = ToWide(WithoutTrailingBackslash(paths[i]));
    if (GetFileAttributesW(listed[i].c_str()) == INVALID_FILE_ATTRIBUTES) {
      out[i] = LastError();
      listed[i].clear();
      continue;
    }
    from += listed[i];
    from.push_back(L'\0');
  }
  if (from.empty()) return out;
  from.push_back(L'\0');  // the list ends with a second NUL
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationW(&op);
  // The shell stops at the first file it cannot take and does not say which:
  // what is gone went to the bin; what is left is tried once more alone.
  for (size_t i = 0; i < paths.size(); ++i) {
    if (listed[i].empty()) continue;
    if (GetFileAttributesW(listed[i].c_str()) != INVALID_FILE_ATTRIBUTES)
      out[i] = DeleteToRecycleBin(paths[i]);
  }
  return out;
}

Status Win32FileSystem::DeleteToRecycleBin(std::string_view path) {
  if (!RecyclablePath(path)) return Status::Error(kErrorInvalidParameter);
  if (Status s = RefuseLinkOnTheWay(path); !s.ok()) return s;  // a link itself goes
  const std::wstring wide = ToWide(WithoutTrailingBackslash(std::string(path)));
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return LastError();
  std::wstring from = wide;
  from.push_back(L'\0');  // the list ends with a second NUL
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  const int result = SHFileOperationW(&op);
  if (result != 0) {
    // Below 0x71 the shell passes Win32 errors on; its own codes above tell
    // only that it failed.
    return Status::Error(result < 0x71 ? static_cast<uint32_t>(result) : kErrorAccessDenied);
  }
  if (op.fAnyOperationsAborted) return Status::Error(kErrorAccessDenied);
  return Status::Ok();
}

Status Win32FileSystem::EmptyRecycleBin() {
  const HRESULT hr = SHEmptyRecycleBinW(nullptr, nullptr,
                                        SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
  if (SUCCEEDED(hr)) return Status::Ok();
  return Status::Error(HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr)
                                                              : kErrorAccessDenied);
}

Status Win32FileSystem::OverwriteFile(std::string_view path, uint64_t offset,
                                      const std::vector<uint8_t>& data) {
  Status status;
  auto out = OpenForOverwrite(path, &status);
  if (!out) return status;
  if (Status s = out->Write(offset, data); !s.ok()) return s;
  return out->Flush();
}

namespace {

class Win32Overwriter final : public FileOverwriter {
 public:
  explicit Win32Overwriter(UniqueFile file) : file_(std::move(file)) {}

  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN)) return LastError();
    size_t done = 0;
    while (done < data.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
      DWORD written = 0;
      if (!::WriteFile(file_.get(), data.data() + done, chunk, &written, nullptr))
        return LastError();
      if (written == 0) return Status::Error(kErrorDiskFull);
      done += written;
    }
    return Status::Ok();
  }
  Status Flush() override { return FromBool(FlushFileBuffers(file_.get())); }

 private:
  UniqueFile file_;
};

}  // namespace

std::unique_ptr<FileOverwriter> Win32FileSystem::OpenForOverwrite(std::string_view path,
                                                                  Status* error) {
  // Windows refuses a read-only file here by itself, but not to every caller
  // (Wine run by root writes it), so the attribute is asked first.
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    if (error) *error = Status::Error(kErrorAccessDenied);
    return nullptr;
  }
  // No sharing: a file open elsewhere fails here, before a byte is written.
  Status status;
  BY_HANDLE_FILE_INFORMATION info;
  bool created = false;
  UniqueFile file = OpenToWrite(path, GENERIC_WRITE, 0, false, status, info, created);
  // Writes in place would reach every name of the file.
  if (file && info.nNumberOfLinks > 1) {
    file.reset();
    status = Status::Error(kErrorTooManyLinks);
  }
  if (!file) {
    if (error) *error = status;
    return nullptr;
  }
  if (error) *error = Status::Ok();
  return std::make_unique<Win32Overwriter>(std::move(file));
}

Status Win32FileSystem::RenameNew(std::string_view from, std::string_view to) {
  if (Status s = RefuseLinkOnTheWay(from); !s.ok()) return s;
  if (Status s = RefuseLinkOnTheWay(to); !s.ok()) return s;
  if (MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), 0)) return Status::Ok();
  const Status failed = LastError();
  // Windows says 80 or 183 depending on the call path; callers look for one.
  return failed.error == ERROR_FILE_EXISTS ? Status::Error(kErrorAlreadyExists) : failed;
}

Status Win32FileSystem::FlushFile(std::string_view path) {
  UniqueFile file(CreateFileW(ToWide(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  return FromBool(FlushFileBuffers(file.get()));
}

Status Win32FileSystem::ReplaceFile(std::string_view from, std::string_view to) {
  // Windows refuses a read-only target by itself, but Wine run by root
  // replaces it, so the attribute is asked first.
  const DWORD attributes = GetFileAttributesW(ToWide(to).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
    return Status::Error(kErrorAccessDenied);
  if (Status s = RefuseLinkOnTheWay(from); !s.ok()) return s;
  if (Status s = RefuseLinkOnTheWay(to); !s.ok()) return s;
  return FromBool(MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

}  // namespace corvane::platform::win32
