/*
 * Loads and saves the simulated scheduler's jobs as INI text. Each section holds one job's fields,
 * a Triggers count and numbered TriggerN keys. Loading connects the scheduler and registers every
 * job through CreateJob, so the scheduler's own validation rejects a file holding a job it would
 * not keep. Saving writes the jobs in creation order and replaces the file through HostFileWriter.
 */
#include "platform/sim/sim_scheduler_file.h"

#include <fstream>

#include "formats/ini_file.h"
#include "platform/file_system.h"
#include "platform/sim/host_file_reader.h"
#include "platform/sim/host_file_writer.h"

namespace corvane::platform::sim {
namespace {

struct KindName {
  TriggerKind kind;
  const char* name;
};
constexpr KindName kKinds[] = {{TriggerKind::Once, "Once"},
                               {TriggerKind::Daily, "Daily"},
                               {TriggerKind::Weekly, "Weekly"},
                               {TriggerKind::MonthlyDate, "MonthlyDate"}};

// Unlisted kinds are written as "Other", which KindFromText returns for any unknown text. Such a
// trigger reads back as Other and is then refused by CreateJob.
const char* KindText(TriggerKind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "Other";
}

TriggerKind KindFromText(const std::string& text) {
  for (const auto& k : kKinds) {
    if (text == k.name) return k.kind;
  }
  return TriggerKind::Other;
}

}  // namespace

bool LoadSchedulerFile(const std::filesystem::path& file, SimScheduler& scheduler,
                       std::string& error) {
  std::error_code ec;
  // A missing file means no jobs and success, and the scheduler is left untouched, not even
  // connected. An error while checking also reads as missing.
  if (!std::filesystem::exists(file, ec)) return true;
  Status status;
  const auto bytes = ReadRegularHostFile(file, kReadLimitDefault, status);
  if (!bytes) {
    error = file.string() + ": " + ReadFailureText(status, kReadLimitDefault);
    return false;
  }
  const formats::IniFile ini = formats::IniFile::Parse(*bytes);
  // CreateJob refuses everything while unconnected, so Connect must come first.
  scheduler.Connect();
  // The job's name comes from its Name key, not the section name. Jobs are added to what the
  // scheduler already holds, so a name already there fails the load.
  for (const std::string& section : ini.Sections()) {
    ScheduledJob job;
    job.name = ini.ReadString(section, "Name");
    job.application = ini.ReadString(section, "Application");
    job.parameters = ini.ReadString(section, "Parameters");
    job.working_directory = ini.ReadString(section, "WorkingDirectory");
    job.comment = ini.ReadString(section, "Comment");
    job.account = ini.ReadString(section, "Account");
    job.run_only_if_logged_on = ini.ReadBool(section, "OnlyIfLoggedOn", true);
    const int64_t count = ini.ReadInteger(section, "Triggers", 0);
    // At most 64 triggers are read. A missing or negative count reads none.
    for (int64_t i = 0; i < count && i < 64; ++i) {
      const std::string p = "Trigger" + std::to_string(i) + ".";
      JobTrigger t;
      t.kind = KindFromText(ini.ReadString(section, p + "Kind"));
      t.begin = ini.ReadDateTime(section, p + "Begin", DateTime{});
      // End is read only when present, so has_end survives a round trip: Save writes End only for
      // triggers that have one.
      t.has_end = ini.ValueExists(section, p + "End");
      if (t.has_end) t.end = ini.ReadDateTime(section, p + "End", DateTime{});
      t.days_interval = static_cast<int>(ini.ReadInteger(section, p + "DaysInterval", 0));
      t.weeks_interval = static_cast<int>(ini.ReadInteger(section, p + "WeeksInterval", 0));
      // The casts truncate to the field widths, so a DaysOfWeek of 65537 becomes 1.
      t.days_of_week = static_cast<uint16_t>(ini.ReadInteger(section, p + "DaysOfWeek", 0));
      t.days_of_month = static_cast<uint32_t>(ini.ReadInteger(section, p + "DaysOfMonth", 0));
      t.months = static_cast<uint16_t>(ini.ReadInteger(section, p + "Months", 0));
      job.triggers.push_back(t);
    }
    // A refusal of any kind, duplicate or invalid, stops the load, and jobs from earlier sections
    // stay registered.
    if (!scheduler.CreateJob(job)) {
      error = file.string() + ": job [" + section + "] is not a job the scheduler would keep";
      return false;
    }
  }
  return true;
}

bool SaveSchedulerFile(const std::filesystem::path& file, const SimScheduler& scheduler,
                       std::string& error) {
  formats::IniFile ini;
  int n = 0;
  for (const ScheduledJob& job : scheduler.jobs()) {
    // Sections run Job1, Job2 and on in creation order, and triggers run from Trigger0, matching
    // the keys Load reads.
    const std::string section = "Job" + std::to_string(++n);
    ini.WriteString(section, "Name", job.name);
    ini.WriteString(section, "Application", job.application);
    ini.WriteString(section, "Parameters", job.parameters);
    ini.WriteString(section, "WorkingDirectory", job.working_directory);
    ini.WriteString(section, "Comment", job.comment);
    ini.WriteString(section, "Account", job.account);
    ini.WriteBool(section, "OnlyIfLoggedOn", job.run_only_if_logged_on);
    ini.WriteInteger(section, "Triggers", static_cast<int64_t>(job.triggers.size()));
    for (size_t i = 0; i < job.triggers.size(); ++i) {
      const JobTrigger& t = job.triggers[i];
      const std::string p = "Trigger" + std::to_string(i) + ".";
      ini.WriteString(section, p + "Kind", KindText(t.kind));
      ini.WriteDateTime(section, p + "Begin", t.begin);
      if (t.has_end) ini.WriteDateTime(section, p + "End", t.end);
      ini.WriteInteger(section, p + "DaysInterval", t.days_interval);
      ini.WriteInteger(section, p + "WeeksInterval", t.weeks_interval);
      ini.WriteInteger(section, p + "DaysOfWeek", t.days_of_week);
      ini.WriteInteger(section, p + "DaysOfMonth", t.days_of_month);
      ini.WriteInteger(section, p + "Months", t.months);
    }
  }
  // Written beside the file first, then moved over it, so a failed write
  // leaves the old jobs.
  const std::string text = ini.ToText();
  HostFileWriter out(file);
  out.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (!out.Commit(error)) return false;
  return true;
}

}  // namespace corvane::platform::sim
