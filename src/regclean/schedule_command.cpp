#include "regclean/schedule_command.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "regclean/schedule_job_name.h"
#include "regclean/schedule_timing.h"
#include "regclean/section_selection.h"

namespace corvane::regclean {
namespace {

constexpr const char* kUsage =
    "usage: schedule list\n"
    "       schedule add daily|weekly|monthly [--time hh:nn] [--every N] [--days Mon,Wed,...]"
    " [--sections all|N,N,...]\n"
    "       schedule remove NAME|--all\n";

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

bool ParseTime(std::string_view text, JobTiming& timing) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const auto hour = ParseInt(text.substr(0, colon));
  const auto minute = ParseInt(text.substr(colon + 1));
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return false;
  timing.hour = *hour;
  timing.minute = *minute;
  return true;
}

bool ParseDays(std::string_view text, uint16_t& days) {
  static constexpr std::pair<std::string_view, uint16_t> kDays[] = {
      {"mon", platform::kMonday},   {"tue", platform::kTuesday}, {"wed", platform::kWednesday},
      {"thu", platform::kThursday}, {"fri", platform::kFriday},  {"sat", platform::kSaturday},
      {"sun", platform::kSunday}};
  days = 0;
  for (std::string_view part : SplitCommas(text)) {
    std::string lower(part);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    bool known = false;
    for (const auto& [name, bit] : kDays) {
      if (lower == name) {
        days = static_cast<uint16_t>(days | bit);
        known = true;
      }
    }
    if (!known) return false;
  }
  return true;
}

bool ParseSections(std::string_view text, std::vector<bool>& sections) {
  if (text == "all") {
    sections.assign(sections.size(), true);
    return true;
  }
  sections.assign(sections.size(), false);
  for (std::string_view part : SplitCommas(text)) {
    const auto number = ParseInt(part);
    if (!number || *number < 1 || static_cast<size_t>(*number) > sections.size()) return false;
    sections[static_cast<size_t>(*number - 1)] = true;
  }
  return true;
}

int List(ScheduledJobs& jobs, std::ostream& out, std::ostream& err) {
  ScheduleResult result;
  const std::vector<JobRow> rows = jobs.List(&result);
  for (const JobRow& row : rows) {
    out << row.caption << '\t' << row.type_text << '\t' << row.time_text << '\n';
  }
  if (!result.ok) {
    if (result.message.empty()) {
      err << WithErrorCode("the scheduled jobs cannot be listed: ", result.scheduler_error) << '\n';
    } else {
      err << result.message << '\n';
    }
    return 1;
  }
  return 0;
}

int Add(const std::vector<std::string>& args, ScheduledJobs& jobs, platform::Clock& clock,
        std::ostream& out, std::ostream& err) {
  const auto type = args.size() >= 2 ? ParseTypeText(args[1]) : std::nullopt;
  if (!type) {
    err << kUsage;
    return 2;
  }
  const core::DateTime now = clock.Now();
  JobTiming timing{*type, now.hour, now.minute, 1, platform::kMonday};
  std::vector<bool> sections(jobs.section_captions().size(), true);
  for (size_t i = 2; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      err << "missing value after " << option << '\n' << kUsage;
      return 2;
    }
    const std::string& value = args[i + 1];
    bool good = false;
    if (option == "--time") {
      good = ParseTime(value, timing);
    } else if (option == "--every") {
      const auto every = ParseInt(value);
      good = every.has_value();
      if (good) timing.every = ClampEvery(timing.type, *every);
    } else if (option == "--days") {
      good = timing.type == ScheduleType::Weekly && ParseDays(value, timing.weekdays);
    } else if (option == "--sections") {
      good = ParseSections(value, sections);
    }
    if (!good) {
      err << "bad option: " << option << ' ' << value << '\n' << kUsage;
      return 2;
    }
  }
  const AddResult added = jobs.Add(timing, sections, clock.Now());
  if (!added.ok) {
    err << (added.message.empty() ? "the job cannot be created" : added.message) << '\n';
    if (added.scheduler_error == platform::kHrAlreadyExists) {
      err << "a job named " << added.name << " exists already (one job per second)\n";
    }
    return 1;
  }
  out << added.name << '\t' << DescriptionText(timing, now) << '\n';
  return 0;
}

int Remove(const std::vector<std::string>& args, ScheduledJobs& jobs, std::ostream& out,
           std::ostream& err) {
  if (args.size() != 2) {
    err << kUsage;
    return 2;
  }
  const bool all = args[1] == "--all";
  if (!all && !IsValidJobName(args[1])) {
    err << "not a job name: " << args[1] << '\n';
    return 2;
  }
  // Only this program's jobs are removed, as on the Scheduled page.
  ScheduleResult result;
  std::vector<std::string> names;
  for (const JobRow& row : jobs.List(&result)) {
    if (all || row.name == args[1]) names.push_back(row.name);
  }
  if (!result.ok) {
    err << result.message << '\n';
    return 1;
  }
  if (!all && names.empty()) {
    err << "no such job: " << args[1] << '\n';
    return 1;
  }
  const std::vector<std::string> left = jobs.ClearAll(names);
  for (const std::string& name : names) {
    bool failed = false;
    for (const std::string& l : left) failed = failed || l == name;
    (failed ? err : out) << (failed ? "cannot remove " : "removed ") << name << '\n';
  }
  return left.empty() ? 0 : 1;
}

}  // namespace

int RunScheduleCommand(const std::vector<std::string>& args, ScheduledJobs& jobs,
                       platform::Clock& clock, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "list" && args.size() == 1) return List(jobs, out, err);
  if (args[0] == "add") return Add(args, jobs, clock, out, err);
  if (args[0] == "remove") return Remove(args, jobs, out, err);
  err << kUsage;
  return 2;
}

}  // namespace corvane::regclean
