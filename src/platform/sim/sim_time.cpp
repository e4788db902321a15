#include "platform/sim/sim_time.h"

namespace corvane::platform::sim {

using namespace std::chrono;

DateTime ToDateTime(LocalMs t) {
  auto day = floor<days>(t);
  year_month_day ymd{day};
  int64_t ms = (t - day).count();
  DateTime d;
  d.year = static_cast<int>(ymd.year());
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  d.hour = static_cast<int>(ms / 3600000);
  d.minute = static_cast<int>(ms / 60000 % 60);
  d.second = static_cast<int>(ms / 1000 % 60);
  d.millisecond = static_cast<int>(ms % 1000);
  return d;
}

LocalMs ToTimePoint(const DateTime& d) {
  sys_days day = year{d.year} / month{static_cast<unsigned>(d.month)} /
                 std::chrono::day{static_cast<unsigned>(d.day)};
  return LocalMs(day.time_since_epoch()) + hours{d.hour} + minutes{d.minute} + seconds{d.second} +
         milliseconds{d.millisecond};
}

}  // namespace corvane::platform::sim
