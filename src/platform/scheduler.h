#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value_types.h"

namespace corvane::platform {

// Outcome of a scheduler call: the COM result code (HRESULT) as the platform
// reports it, so the messages can print it as 8 hex digits. Win32 errors
// arrive wrapped (0x8007xxxx).
struct SchedulerStatus {
  uint32_t hresult = 0;

  bool ok() const { return (hresult & 0x80000000u) == 0; }
  explicit operator bool() const { return ok(); }

  static SchedulerStatus Ok() { return {}; }
  static SchedulerStatus Error(uint32_t hr) { return SchedulerStatus{hr}; }
  static SchedulerStatus FromWin32(uint32_t error) {
    return SchedulerStatus{error == 0 ? 0u : (error & 0xFFFFu) | 0x80070000u};
  }
};

// Result codes the portable code needs to tell apart.
inline constexpr uint32_t kHrNotImplemented = 0x80004001;  // E_NOTIMPL
inline constexpr uint32_t kHrFail = 0x80004005;            // E_FAIL
inline constexpr uint32_t kHrClassNotRegistered = 0x80040154;
inline constexpr uint32_t kHrAccessDenied = 0x80070005;
inline constexpr uint32_t kHrFileNotFound = 0x80070002;
inline constexpr uint32_t kHrAlreadyExists = 0x800700B7;
inline constexpr uint32_t kHrInvalidArg = 0x80070057;
inline constexpr uint32_t kHrNotConnected = 0x800704E3;  // a call before Connect

// Trigger kinds, numbered as the scheduler's own trigger records number them.
enum class TriggerKind : int {
  Once = 0,
  Daily = 1,
  Weekly = 2,
  MonthlyDate = 3,
  Other = -1,  // any kind this program never makes (logon, idle, event ...)
};

// Day-of-week bits of a weekly trigger.
inline constexpr uint16_t kSunday = 0x01;
inline constexpr uint16_t kMonday = 0x02;
inline constexpr uint16_t kTuesday = 0x04;
inline constexpr uint16_t kWednesday = 0x08;
inline constexpr uint16_t kThursday = 0x10;
inline constexpr uint16_t kFriday = 0x20;
inline constexpr uint16_t kSaturday = 0x40;
inline constexpr uint16_t kEveryMonth = 0x0FFF;  // January 0x001 .. December 0x800

// One trigger. Only the fields of its kind carry meaning.
struct JobTrigger {
  TriggerKind kind = TriggerKind::Daily;
  DateTime begin;        // begin date and start time (whole minutes)
  bool has_end = false;  // the jobs this program makes never end
  DateTime end;
  int days_interval = 0;       // Daily
  int weeks_interval = 0;      // Weekly
  uint16_t days_of_week = 0;   // Weekly: kSunday .. kSaturday
  uint32_t days_of_month = 0;  // MonthlyDate: bit 0 = day 1 .. bit 30 = day 31
  uint16_t months = 0;         // MonthlyDate: kEveryMonth for every month

  friend bool operator==(const JobTrigger&, const JobTrigger&) = default;
};

// One scheduled job as this program makes and reads it.
struct ScheduledJob {
  std::string name;
  std::string application;  // full path of the program started
  std::string parameters;   // its command line after the program
  std::string working_directory;
  std::string comment;
  std::string account;  // the user it runs as
  bool run_only_if_logged_on = true;
  std::vector<JobTrigger> triggers;

  friend bool operator==(const ScheduledJob&, const ScheduledJob&) = default;
};

// The machine's task scheduler: the jobs of the root folder. Connect is called
// before anything else and may be called again after a failure; the other calls
// fail while not connected.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  virtual ~Scheduler() = default;

  virtual SchedulerStatus Connect() = 0;
  // The names of all jobs, whoever made them.
  virtual SchedulerStatus ListJobNames(std::vector<std::string>& names) = 0;
  virtual SchedulerStatus ReadJob(std::string_view name, ScheduledJob& job) = 0;
  // Registers a new job; fails with kHrAlreadyExists when the name is taken.
  virtual SchedulerStatus CreateJob(const ScheduledJob& job) = 0;
  virtual SchedulerStatus DeleteJob(std::string_view name) = 0;
};

}  // namespace corvane::platform
