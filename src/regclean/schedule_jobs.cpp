#include "regclean/schedule_jobs.h"
#include "platform/ini_files.h"

#include <cstdio>

#include "app/program_files.h"
#include "app/shared_functions.h"
#include "regclean/schedule_job_name.h"
#include "regclean/section_selection.h"
#include "regclean/sections.h"

namespace corvane::regclean {
namespace {

std::vector<std::string> SectionCaptions() {
  std::vector<std::string> captions;
  for (const SectionInfo& section : Sections()) captions.emplace_back(section.caption);
  return captions;
}

JobRow MakeRow(const platform::ScheduledJob& job) {
  JobRow row;
  row.name = job.name;
  row.caption = job.name.substr(0, job.name.find('.'));
  if (!job.triggers.empty()) {
    const platform::JobTrigger& t = job.triggers.front();
    row.type_text = TypeText(t.kind);
    row.time_text = TimeText(t.begin.hour, t.begin.minute);
  }
  return row;
}

}  // namespace

std::string WithErrorCode(std::string_view text, uint32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", code);
  return std::string(text) + hex;
}

ScheduledJobs::ScheduledJobs(platform::Scheduler& scheduler, platform::FileSystem& fs,
                             platform::SystemInfo& sys)
    : ScheduledJobs(scheduler, fs, sys, SectionCaptions()) {}

ScheduledJobs::ScheduledJobs(platform::Scheduler& scheduler, platform::FileSystem& fs,
                             platform::SystemInfo& sys, std::vector<std::string> section_captions)
    : scheduler_(scheduler), fs_(fs), sys_(sys), captions_(std::move(section_captions)) {}

std::string ScheduledJobs::ProgramPath() const {
  return app::BesideProgram(sys_, kProgramFileName);
}

std::string ScheduledJobs::SelectionFilePath() const {
  return app::BesideProgram(sys_, app::kScanSectionFile);
}

formats::IniFile ScheduledJobs::LoadSelection() const {
  return platform::LoadIniFile(fs_, SelectionFilePath());
}

ScheduleResult ScheduledJobs::Connect() {
  if (connected_) return {};
  const platform::SchedulerStatus status = scheduler_.Connect();
  if (!status) return {false, WithErrorCode(kConnectErrorText, status.hresult), status.hresult};
  connected_ = true;
  return {};
}

std::vector<JobRow> ScheduledJobs::List(ScheduleResult* result) {
  std::vector<JobRow> rows;
  ScheduleResult outcome = Connect();
  std::vector<std::string> names;
  if (outcome.ok) {
    if (const auto listed = scheduler_.ListJobNames(names); !listed) {
      outcome = {false, "", listed.hresult};
    }
  }
  if (outcome.ok) {
    const std::string program = ProgramPath();
    for (const std::string& name : names) {
      platform::ScheduledJob job;
      const platform::SchedulerStatus status = scheduler_.ReadJob(name, job);
      if (!status) {
        outcome = {false, WithErrorCode(kReadErrorText, status.hresult), status.hresult};
        break;
      }
      // Only jobs this program made: they start it and carry a job name.
      if (!app::SameText(job.application, program) || !IsValidJobName(job.name)) continue;
      rows.push_back(MakeRow(job));
    }
  }
  if (result != nullptr) *result = outcome;
  return rows;
}

platform::ScheduledJob ScheduledJobs::MakeJob(const std::string& name, const JobTiming& timing,
                                              const core::DateTime& today) const {
  platform::ScheduledJob job;
  job.name = name;
  job.application = ProgramPath();
  job.parameters = name;
  job.working_directory = sys_.ProgramDirectory();
  job.comment = std::string(kJobComment);
  job.account = app::GetCurrentUserName(sys_);
  job.run_only_if_logged_on = true;
  job.triggers.push_back(BuildTrigger(timing, today));
  return job;
}

AddResult ScheduledJobs::Add(const JobTiming& timing, const std::vector<bool>& sections,
                             const core::DateTime& now) {
  AddResult result;
  result.name = MakeJobName(now);
  if (!IsValidJobName(result.name)) {
    result.ok = false;
    return result;
  }
  if (ScheduleResult connected = Connect(); !connected.ok) {
    static_cast<ScheduleResult&>(result) = connected;
    return result;
  }
  if (const auto created = scheduler_.CreateJob(MakeJob(result.name, timing, now)); !created) {
    // Also when the name is taken (two jobs in one second): the other job's
    // selection must not be overwritten.
    result.ok = false;
    result.scheduler_error = created.hresult;
    result.message = std::string(kSaveErrorText);
    return result;
  }
  formats::IniFile ini = LoadSelection();
  ini.EraseSection(result.name);
  for (size_t i = 0; i < captions_.size(); ++i) {
    ini.WriteBool(result.name, captions_[i], i < sections.size() && sections[i]);
  }
  if (!platform::SaveIniFile(fs_, SelectionFilePath(), ini)) {
    scheduler_.DeleteJob(result.name);
    result.ok = false;
    result.message = std::string(kSaveErrorText);
  }
  return result;
}

bool ScheduledJobs::Remove(std::string_view name) {
  if (!IsValidJobName(name) || !Connect().ok) return false;
  if (!scheduler_.DeleteJob(name)) return false;
  formats::IniFile ini = LoadSelection();
  if (ini.SectionExists(name)) {
    ini.EraseSection(name);
    platform::SaveIniFile(fs_, SelectionFilePath(),
                          ini);  // a leftover section names no job any more
  }
  return true;
}

std::vector<std::string> ScheduledJobs::ClearAll(const std::vector<std::string>& names) {
  std::vector<std::string> left;
  for (const std::string& name : names) {
    if (!Remove(name)) left.push_back(name);
  }
  return left;
}

std::vector<bool> ScheduledJobs::SectionsOf(std::string_view name) const {
  std::vector<bool> flags(captions_.size(), false);
  if (!IsValidJobName(name)) return flags;
  const formats::IniFile ini = LoadSelection();
  for (size_t i = 0; i < captions_.size(); ++i) flags[i] = ini.ReadBool(name, captions_[i], false);
  return flags;
}

}  // namespace corvane::regclean
