// The CPU reading picks its figures out of three information classes of
// NtQuerySystemInformation, at fixed places.
#include <gtest/gtest.h>

#include <map>

#include "platform/system_load.h"

namespace corvane::platform {
namespace {

void PutInt64(std::vector<uint8_t>& buffer, size_t offset, int64_t value) {
  for (size_t i = 0; i < 8; ++i) buffer[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(ReadCpuTimes, AsksTheThreeClassesAndReadsTheirFigures) {
  for (const CpuQueryLayout& layout : {kCpuQueryLayout32, kCpuQueryLayout64}) {
    std::map<uint32_t, size_t> asked;  // class -> buffer size
    auto query = [&](uint32_t info_class, std::vector<uint8_t>& buffer) -> uint32_t {
      asked[info_class] = buffer.size();
      std::fill(buffer.begin(), buffer.end(), 0xEE);  // whatever lies beside the figures
      if (info_class == 0) buffer[layout.processors_offset] = 6;
      if (info_class == 3) PutInt64(buffer, 8, 0x0123456789ABCDEFll);
      if (info_class == 2) PutInt64(buffer, 0, 987654321012345ll);
      return 0;
    };
    CpuTimes times;
    ASSERT_TRUE(ReadCpuTimes(query, layout, times).ok());
    EXPECT_EQ(times.processors, 6u);
    EXPECT_EQ(times.system_time, 0x0123456789ABCDEFll);
    EXPECT_EQ(times.idle_time, 987654321012345ll);
    EXPECT_EQ(asked, (std::map<uint32_t, size_t>{{0, layout.basic_size}, {2, 312}, {3, 32}}));
  }
  EXPECT_EQ(kCpuQueryLayout32.basic_size, 44u);
  EXPECT_EQ(kCpuQueryLayout32.processors_offset, 40u);
}

TEST(ReadCpuTimes, AnyFailedQueryLeavesTheTimesAlone) {
  for (uint32_t failing : {0u, 2u, 3u}) {
    auto query = [&](uint32_t info_class, std::vector<uint8_t>& buffer) -> uint32_t {
      std::fill(buffer.begin(), buffer.end(), 1);
      return info_class == failing ? 0xC0000004u : 0;  // STATUS_INFO_LENGTH_MISMATCH
    };
    CpuTimes times{2, 30, 40};
    const Status status = ReadCpuTimes(query, kCpuQueryLayout32, times);
    EXPECT_EQ(status.error, 0xC0000004u) << "class " << failing;
    EXPECT_EQ(times.processors, 2u);
    EXPECT_EQ(times.system_time, 30);
    EXPECT_EQ(times.idle_time, 40);
  }
}

}  // namespace
}  // namespace corvane::platform
