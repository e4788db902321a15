#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/ini_file.h"
#include "core/date_time.h"
#include "platform/file_system.h"
#include "platform/scheduler.h"
#include "platform/system_info.h"
#include "regclean/schedule_timing.h"

namespace corvane::regclean {

// The program a job starts (the GUI, also when the CLI makes the job).
inline constexpr std::string_view kProgramFileName = "Corvane.exe";
inline constexpr std::string_view kJobComment = "Runs Corvane at Scheduled Time.";

// The scheduler's messages; the first two end in the result as 8 hex digits.
inline constexpr std::string_view kConnectErrorText =
    "Error in ActiveX.CoCreateInstance.Error Code :";
inline constexpr std::string_view kReadErrorText = "Error in SchedulingAgent.Activate.Error Code :";
inline constexpr std::string_view kSaveErrorText =
    "Error in  Task.QueryInterface(IID_IPersistFile, pIPersistFile):";

// One row of the job list.
struct JobRow {
  std::string name;
  std::string caption;    // the name up to its first "."
  std::string type_text;  // "Daily", "Weekly", "Monthly" of the first trigger
  std::string time_text;  // its start time
};

// The outcome of an operation: on failure, `message` is the text to show
// ("" when the failure is reported by the missing row alone).
struct ScheduleResult {
  bool ok = true;
  std::string message;
  uint32_t scheduler_error = 0;  // the scheduler's result code of the failed call
};

struct AddResult : ScheduleResult {
  std::string name;  // the new job's name
};

// The scheduled scans of this program: its jobs in the machine's scheduler and
// their section selections in "ScanSection.ini". The scheduler is connected on
// first use and the connection kept.
class ScheduledJobs {
 public:
  // A job's selection has one key per section caption of the section table.
  ScheduledJobs(platform::Scheduler& scheduler, platform::FileSystem& fs,
                platform::SystemInfo& sys);
  // The same with other keys, in section order (tests use a few).
  ScheduledJobs(platform::Scheduler& scheduler, platform::FileSystem& fs, platform::SystemInfo& sys,
                std::vector<std::string> section_captions);

  const std::vector<std::string>& section_captions() const { return captions_; }
  std::string ProgramPath() const;
  std::string SelectionFilePath() const;

  ScheduleResult Connect();
  // This program's jobs in the scheduler's order. A job that cannot be read
  // ends the listing with a message; the rows before it are kept.
  std::vector<JobRow> List(ScheduleResult* result = nullptr);
  // The job record a timing page makes for `name` on the day `today`.
  platform::ScheduledJob MakeJob(const std::string& name, const JobTiming& timing,
                                 const core::DateTime& today) const;
  // Creates a job named by `now` and stores `sections` (one flag per caption)
  // under its name. When the selection cannot be stored the job is taken back,
  // so no job runs with a selection other than the one chosen.
  AddResult Add(const JobTiming& timing, const std::vector<bool>& sections,
                const core::DateTime& now);
  // Deletes a job; on success its section is erased. A name that is not a job
  // name is refused.
  bool Remove(std::string_view name);
  // Deletes each job, erasing the section of each one deleted. Returns the
  // names that could not be deleted.
  std::vector<std::string> ClearAll(const std::vector<std::string>& names);
  // The section flags stored for a job; a missing key reads as unchecked.
  std::vector<bool> SectionsOf(std::string_view name) const;

 private:
  formats::IniFile LoadSelection() const;

  platform::Scheduler& scheduler_;
  platform::FileSystem& fs_;
  platform::SystemInfo& sys_;
  std::vector<std::string> captions_;
  bool connected_ = false;
};

// "<text>" followed by the code as 8 upper-case hex digits.
std::string WithErrorCode(std::string_view text, uint32_t code);

}  // namespace corvane::regclean
