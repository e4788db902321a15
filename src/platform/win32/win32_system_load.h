#pragma once

#include "platform/system_load.h"

namespace corvane::platform::win32 {

// Memory status through GlobalMemoryStatusEx (GlobalMemoryStatus where the
// extended form is missing) and CPU clocks through ntdll's
// NtQuerySystemInformation, looked up once by name.
class Win32SystemLoad final : public SystemLoad {
 public:
  Status ReadMemoryStatus(MemoryStatus& status) override;
  Status QueryCpuTimes(CpuTimes& times) override;
};

}  // namespace corvane::platform::win32
