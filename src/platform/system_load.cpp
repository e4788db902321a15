#include "platform/system_load.h"

namespace corvane::platform {
namespace {

constexpr uint32_t kBasicInformation = 0;
constexpr uint32_t kPerformanceInformation = 2;
constexpr uint32_t kTimeOfDayInformation = 3;

int64_t ReadInt64(const std::vector<uint8_t>& buffer, size_t offset) {
  uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) value |= static_cast<uint64_t>(buffer[offset + i]) << (8 * i);
  return static_cast<int64_t>(value);
}

}  // namespace

Status ReadCpuTimes(const SystemInformationQuery& query, const CpuQueryLayout& layout,
                    CpuTimes& times) {
  std::vector<uint8_t> basic(layout.basic_size), time_of_day(layout.time_of_day_size),
      performance(layout.performance_size);
  if (uint32_t error = query(kBasicInformation, basic)) return Status::Error(error);
  if (uint32_t error = query(kTimeOfDayInformation, time_of_day)) return Status::Error(error);
  if (uint32_t error = query(kPerformanceInformation, performance)) return Status::Error(error);
  // A backend that shrank a buffer has not given what the layout promises.
  if (basic.size() <= layout.processors_offset ||
      time_of_day.size() < layout.system_time_offset + 8 ||
      performance.size() < layout.idle_time_offset + 8)
    return Status::Error(kErrorInvalidData);
  times.processors = basic[layout.processors_offset];
  times.system_time = ReadInt64(time_of_day, layout.system_time_offset);
  times.idle_time = ReadInt64(performance, layout.idle_time_offset);
  return Status::Ok();
}

}  // namespace corvane::platform
