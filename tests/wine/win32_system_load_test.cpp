// The memory window's platform calls as Wine presents them: memory status,
// the CPU clocks of NtQuerySystemInformation, the process snapshot and a
// working-set trim.
#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <algorithm>

#include "memory/memory_cpu.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;

TEST(Win32SystemLoad, MemoryStatusAndCpuClocks) {
  MemoryStatus memory;
  ASSERT_TRUE(Live().load().ReadMemoryStatus(memory).ok());
  EXPECT_GT(memory.total_physical, 64u * 1048576);
  EXPECT_LE(memory.available_physical, memory.total_physical);
  EXPECT_GT(memory.total_page_file, 0u);

  CpuTimes first, second;
  ASSERT_TRUE(Live().load().QueryCpuTimes(first).ok());
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_EQ(first.processors, info.dwNumberOfProcessors);
  EXPECT_GT(first.system_time, 0);
  Sleep(50);
  ASSERT_TRUE(Live().load().QueryCpuTimes(second).ok());
  EXPECT_GT(second.system_time, first.system_time);
  EXPECT_GE(second.idle_time, first.idle_time);

  memory::CpuSampler sampler;
  EXPECT_EQ(sampler.Sample(Live().machine()), 0);
  Sleep(100);
  const int load = sampler.Sample(Live().machine());
  EXPECT_GE(load, 0);
  EXPECT_LE(load, 100);
}

TEST(Win32Processes, SnapshotListsThisProcessWhichCanBeTrimmed) {
  std::vector<ProcessEntry> processes;
  ASSERT_TRUE(Live().processes().Snapshot(processes).ok());
  const auto self = std::find_if(processes.begin(), processes.end(), [](const ProcessEntry& p) {
    return p.id == GetCurrentProcessId();
  });
  ASSERT_NE(self, processes.end());
  EXPECT_NE(self->exe_name.find(".exe"), std::string::npos) << self->exe_name;

  Status error;
  auto opened = Live().processes().Open(self->id, ProcessAccess::All, &error);
  ASSERT_NE(opened, nullptr) << error.error;
  EXPECT_TRUE(opened->TrimWorkingSet().ok());

  // Windows refuses a working-set change through a handle for query and
  // read only (it needs the quota right); Wine does not check the rights.
  auto read_only = Live().processes().Open(self->id, ProcessAccess::QueryAndRead);
  ASSERT_NE(read_only, nullptr);
  EXPECT_EQ(read_only->TrimWorkingSet().ok(), wine_tests::RunningOnWine());

  // Id 0 names no process that can be opened.
  EXPECT_EQ(Live().processes().Open(0, ProcessAccess::All, &error), nullptr);
  EXPECT_FALSE(error.ok());
}

}  // namespace
}  // namespace corvane::platform
