#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/status.h"

namespace corvane::platform {

// The system's memory status, in bytes.
struct MemoryStatus {
  uint64_t total_physical = 0;
  uint64_t available_physical = 0;
  uint64_t total_page_file = 0;
  uint64_t available_page_file = 0;
};

// One reading of the system's CPU clocks: the processor count, the current
// system time and the total time the processors spent idle (both in 100 ns
// units). Two readings give the load between them.
struct CpuTimes {
  uint32_t processors = 0;
  int64_t system_time = 0;
  int64_t idle_time = 0;
};

// What the memory window reads every second: the memory status (extended
// form where the system has it) and the CPU clocks of
// NtQuerySystemInformation.
class SystemLoad {
 public:
  SystemLoad() = default;
  SystemLoad(const SystemLoad&) = delete;
  SystemLoad& operator=(const SystemLoad&) = delete;
  virtual ~SystemLoad() = default;

  virtual Status ReadMemoryStatus(MemoryStatus& status) = 0;
  // Fails when any of the three queries fails; times is then left alone.
  virtual Status QueryCpuTimes(CpuTimes& times) = 0;
};

// The three information classes of NtQuerySystemInformation the CPU figure
// is made of, with the buffer sizes asked for and where each figure sits.
struct CpuQueryLayout {
  size_t basic_size;          // class 0, basic information
  size_t processors_offset;   // one byte: the number of processors
  size_t time_of_day_size;    // class 3, time-of-day information
  size_t system_time_offset;  // 64 bits: the current system time
  size_t performance_size;    // class 2, performance information
  size_t idle_time_offset;    // 64 bits: the total idle time
};

// The 32-bit layout; a 64-bit process gets a larger basic information block,
// its pointers being twice as wide, with the processor count after them.
inline constexpr CpuQueryLayout kCpuQueryLayout32{44, 40, 32, 8, 312, 0};
inline constexpr CpuQueryLayout kCpuQueryLayout64{64, 56, 32, 8, 312, 0};

// Asks one information class into a buffer of the given size; 0 is success,
// otherwise the NTSTATUS or Win32 error the backend reports.
using SystemInformationQuery =
    std::function<uint32_t(uint32_t info_class, std::vector<uint8_t>& buffer)>;

// Runs the three queries of a CPU reading and picks the figures from their
// buffers. times is only written when all three succeed.
Status ReadCpuTimes(const SystemInformationQuery& query, const CpuQueryLayout& layout,
                    CpuTimes& times);

}  // namespace corvane::platform
