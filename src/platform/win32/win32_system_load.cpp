#include "platform/win32/win32_system_load.h"

#include "platform/win32/win.h"

namespace corvane::platform::win32 {
namespace {

using QueryFunction = LONG(WINAPI*)(ULONG info_class, PVOID buffer, ULONG length, PULONG returned);

// ntdll is in every process and is never unloaded, so the address found once
// stays good for the whole run.
QueryFunction QuerySystemInformation() {
  static const QueryFunction query = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<QueryFunction>(
                       reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")))
                 : nullptr;
  }();
  return query;
}

}  // namespace

Status Win32SystemLoad::ReadMemoryStatus(MemoryStatus& status) {
  MEMORYSTATUSEX ex{};
  ex.dwLength = sizeof(ex);
  if (GlobalMemoryStatusEx(&ex)) {
    status = {ex.ullTotalPhys, ex.ullAvailPhys, ex.ullTotalPageFile, ex.ullAvailPageFile};
    return Status::Ok();
  }
  const DWORD error = GetLastError();
  MEMORYSTATUS plain{};
  plain.dwLength = sizeof(plain);
  GlobalMemoryStatus(&plain);
  if (plain.dwTotalPhys == 0) return Status::Error(error ? error : ERROR_INVALID_FUNCTION);
  status = {plain.dwTotalPhys, plain.dwAvailPhys, plain.dwTotalPageFile, plain.dwAvailPageFile};
  return Status::Ok();
}

Status Win32SystemLoad::QueryCpuTimes(CpuTimes& times) {
  QueryFunction query = QuerySystemInformation();
  if (!query) return Status::Error(ERROR_PROC_NOT_FOUND);
  const CpuQueryLayout& layout = sizeof(void*) == 8 ? kCpuQueryLayout64 : kCpuQueryLayout32;
  return ReadCpuTimes(
      [query](uint32_t info_class, std::vector<uint8_t>& buffer) -> uint32_t {
        ULONG returned = 0;
        const LONG status =
            query(info_class, buffer.data(), static_cast<ULONG>(buffer.size()), &returned);
        return static_cast<uint32_t>(status);
      },
      layout, times);
}

}  // namespace corvane::platform::win32
