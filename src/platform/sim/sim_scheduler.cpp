/*
 * Keeps scheduled jobs in a vector in creation order and answers the Scheduler calls from it,
 * comparing names case-insensitively. Every call but Connect needs an earlier successful Connect.
 * After that comes the matching switch in `failures`, then validation or lookup. CreateJob refuses
 * a name already held in any case, so the names in jobs_ stay unique.
 */
#include "platform/sim/sim_scheduler.h"

#include <algorithm>
#include <cctype>

namespace corvane::platform::sim {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  // Bytes are cast to unsigned char before tolower, because a negative char is outside its valid
  // input.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool LessName(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool IsValidTrigger(const JobTrigger& t) {
  if (!t.begin.IsValid() || (t.has_end && !t.end.IsValid())) return false;
  switch (t.kind) {
    case TriggerKind::Once:
      return true;
    case TriggerKind::Daily:
      // Daily needs an interval of at least one day.
      return t.days_interval >= 1;
    case TriggerKind::Weekly:
      // Days of the week use the low seven bits. An empty mask or any higher bit is refused.
      return t.weeks_interval >= 1 && t.days_of_week != 0 && (t.days_of_week & ~0x7Fu) == 0;
    case TriggerKind::MonthlyDate:
      // The day mask must be non-empty with bit 31 clear, and the month mask non-empty within
      // kEveryMonth.
      return t.days_of_month != 0 && (t.days_of_month & 0x80000000u) == 0 && t.months != 0 &&
             (t.months & ~kEveryMonth) == 0;
    case TriggerKind::Other:
      // A kind read from unknown text is never valid.
      return false;
  }
  return false;
}

}  // namespace

uint32_t SimScheduler::Switch(const std::map<std::string, uint32_t>& map, std::string_view name) {
  // The first entry in the map's sorted key order that is "*" or matches the name decides. 0 means
  // no failure.
  for (const auto& [key, code] : map) {
    if (key == "*" || SameName(key, name)) return code;
  }
  return 0;
}

const ScheduledJob* SimScheduler::Find(std::string_view name) const {
  for (const auto& job : jobs_) {
    if (SameName(job.name, name)) return &job;
  }
  return nullptr;
}

bool SimScheduler::IsValidJob(const ScheduledJob& job) {
  // A job without triggers passes, since all_of over an empty list is true.
  if (job.name.empty() || job.name.find_first_of("\\/") != std::string::npos) return false;
  if (job.application.empty()) return false;
  return std::all_of(job.triggers.begin(), job.triggers.end(), IsValidTrigger);
}

SchedulerStatus SimScheduler::Connect() {
  // Counted even when it fails. A failed Connect leaves an earlier connection in place.
  ++connect_calls_;
  if (failures.connect != 0) return SchedulerStatus::Error(failures.connect);
  connected_ = true;
  return SchedulerStatus::Ok();
}

SchedulerStatus SimScheduler::ListJobNames(std::vector<std::string>& names) {
  names.clear();
  if (!connected_) return SchedulerStatus::Error(kHrNotConnected);
  if (failures.list != 0) return SchedulerStatus::Error(failures.list);
  for (const auto& job : jobs_) names.push_back(job.name);
  // The real scheduler lists its folder sorted by name.
  std::sort(names.begin(), names.end(), LessName);
  return SchedulerStatus::Ok();
}

SchedulerStatus SimScheduler::ReadJob(std::string_view name, ScheduledJob& job) {
  if (!connected_) return SchedulerStatus::Error(kHrNotConnected);
  if (uint32_t code = Switch(failures.read, name)) return SchedulerStatus::Error(code);
  const ScheduledJob* found = Find(name);
  if (found == nullptr) return SchedulerStatus::Error(kHrFileNotFound);
  job = *found;
  return SchedulerStatus::Ok();
}

SchedulerStatus SimScheduler::CreateJob(const ScheduledJob& job) {
  if (!connected_) return SchedulerStatus::Error(kHrNotConnected);
  if (failures.create != 0) return SchedulerStatus::Error(failures.create);
  if (!IsValidJob(job)) return SchedulerStatus::Error(kHrInvalidArg);
  // Checked after validation, so an invalid duplicate reports invalid argument.
  if (Find(job.name) != nullptr) return SchedulerStatus::Error(kHrAlreadyExists);
  jobs_.push_back(job);
  return SchedulerStatus::Ok();
}

SchedulerStatus SimScheduler::DeleteJob(std::string_view name) {
  if (!connected_) return SchedulerStatus::Error(kHrNotConnected);
  if (uint32_t code = Switch(failures.remove, name)) return SchedulerStatus::Error(code);
  // Names are unique, so the first match is the only one.
  auto it = std::find_if(jobs_.begin(), jobs_.end(),
                         [&](const ScheduledJob& j) { return SameName(j.name, name); });
  if (it == jobs_.end()) return SchedulerStatus::Error(kHrFileNotFound);
  jobs_.erase(it);
  return SchedulerStatus::Ok();
}

}  // namespace corvane::platform::sim
