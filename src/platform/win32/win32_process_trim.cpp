// The process side of the memory window: a ToolHelp snapshot of the running
// processes, opening each, and trimming its working set.

#include "platform/win32/win.h"

#include <tlhelp32.h>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_processes.h"

namespace corvane::platform::win32 {
namespace {

class Win32OpenedProcess final : public OpenedProcess {
 public:
  explicit Win32OpenedProcess(UniqueKernelHandle handle) : handle_(std::move(handle)) {}

  Status TrimWorkingSet() override {
    // Both sizes -1: the smallest working set the system allows.
    if (SetProcessWorkingSetSize(handle_.get(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1)))
      return Status::Ok();
    return Status::Error(GetLastError());
  }

 private:
  UniqueKernelHandle handle_;
};

DWORD RightsOf(ProcessAccess access) {
  return access == ProcessAccess::All ? PROCESS_ALL_ACCESS
                                      : PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
}

}  // namespace

Status Win32Processes::Snapshot(std::vector<ProcessEntry>& processes) {
  processes.clear();
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return Status::Error(GetLastError());
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, FromWide(entry.szExeFile)});
  }
  const DWORD end = GetLastError();
  if (end != ERROR_NO_MORE_FILES && processes.empty()) return Status::Error(end);
  return Status::Ok();
}

std::unique_ptr<OpenedProcess> Win32Processes::Open(uint32_t id, ProcessAccess access,
                                                    Status* error) {
  UniqueKernelHandle handle(::OpenProcess(RightsOf(access), FALSE, id));
  if (!handle) {
    if (error) *error = Status::Error(GetLastError());
    return nullptr;
  }
  if (error) *error = Status::Ok();
  return std::make_unique<Win32OpenedProcess>(std::move(handle));
}

}  // namespace corvane::platform::win32
