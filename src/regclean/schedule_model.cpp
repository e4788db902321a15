#include "regclean/schedule_model.h"

#include <cstdio>

namespace corvane::regclean {
namespace {

constexpr const char* kNoSelectionText = "Please select the specific item for this operation!";

}  // namespace

ScheduleModel::ScheduleModel(ScheduledJobs& jobs, platform::Clock& clock)
    : jobs_(jobs),
      clock_(clock),
      job_boxes_(jobs.section_captions().size(), false),
      section_boxes_(jobs.section_captions().size(), false) {}

std::vector<ScheduleModel::Message> ScheduleModel::TakeMessages() {
  std::vector<Message> out;
  out.swap(messages_);
  return out;
}

JobTiming ScheduleModel::timing() const {
  return JobTiming{type_, hour_, minute_, every(type_), weekdays_};
}

void ScheduleModel::Relist() {
  ScheduleResult result;
  rows_ = jobs_.List(&result);
  if (!result.message.empty()) messages_.push_back({false, result.message});
  Select(std::nullopt);
}

void ScheduleModel::ShowListPage() {
  page_ = Page::List;
}

void ScheduleModel::Open(const core::ScanState& state) {
  if (state.value == core::kScanning) return;
  Relist();
  if (!rows_.empty()) Select(0);
  ShowListPage();
}

void ScheduleModel::Select(std::optional<size_t> row) {
  if (row && *row < rows_.size()) {
    selected_ = row;
    const JobRow& r = rows_[*row];
    char buf[256];
    std::snprintf(buf, sizeof buf, "Scheduled Task: %s, starting %s", r.type_text.c_str(),
                  r.time_text.c_str());
    task_title_ = buf;
    job_boxes_ = jobs_.SectionsOf(r.name);
  } else {
    selected_.reset();
    task_title_ = "Scheduled Task:";
    job_boxes_.assign(jobs_.section_captions().size(), false);
  }
}

void ScheduleModel::SetTimeNow() {
  const core::DateTime now = clock_.Now();
  hour_ = now.hour;
  minute_ = now.minute;
}

void ScheduleModel::Describe() {
  description_ = DescriptionText(timing(), clock_.Now());
}

void ScheduleModel::AddClick() {
  page_ = Page::Timing;
  type_ = ScheduleType::Daily;
  SetTimeNow();
  every_[static_cast<int>(ScheduleType::Daily)] = 1;
  Describe();
}

void ScheduleModel::TypeChange(ScheduleType type) {
  type_ = type;
  SetTimeNow();
  every_[static_cast<int>(type)] = 1;
  if (type == ScheduleType::Weekly) weekdays_ = platform::kMonday;
  Describe();
}

void ScheduleModel::TimeChange(int hour, int minute) {
  hour_ = hour;
  minute_ = minute;
  Describe();
}

void ScheduleModel::EveryChange(ScheduleType group, int value) {
  every_[static_cast<int>(group)] = ClampEvery(group, value);
  Describe();
}

void ScheduleModel::DayClick(uint16_t day_bit, bool checked) {
  if (checked) {
    weekdays_ = static_cast<uint16_t>(weekdays_ | day_bit);
  } else {
    weekdays_ = static_cast<uint16_t>(weekdays_ & ~day_bit);
  }
  Describe();
}

void ScheduleModel::NextClick() {
  if (page_ == Page::Timing) {
    page_ = Page::Sections;
    section_boxes_.assign(section_boxes_.size(), true);
    select_all_ = true;
  } else if (page_ == Page::Sections) {
    const AddResult added = jobs_.Add(timing(), section_boxes_, clock_.Now());
    if (!added.message.empty()) messages_.push_back({false, added.message});
    Relist();
    ShowListPage();
  }
}

void ScheduleModel::BackClick() {
  if (page_ == Page::Sections) {
    page_ = Page::Timing;
  } else if (page_ == Page::Timing) {
    ShowListPage();
  }
}

void ScheduleModel::SelectAllClick(bool checked) {
  select_all_ = checked;
  section_boxes_.assign(section_boxes_.size(), checked);
}

void ScheduleModel::SectionBoxClick(size_t index, bool checked) {
  if (index < section_boxes_.size()) section_boxes_[index] = checked;
}

void ScheduleModel::RemoveClick() {
  if (!selected_) {
    messages_.push_back({true, kNoSelectionText});
    return;
  }
  const size_t row = *selected_;
  if (!jobs_.Remove(rows_[row].name)) return;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  Select(std::nullopt);
}

void ScheduleModel::ClearAllClick() {
  std::vector<std::string> names;
  for (const JobRow& row : rows_) names.push_back(row.name);
  const std::vector<std::string> left = jobs_.ClearAll(names);
  // The rows of the jobs still there stay; the list is empty only when every
  // deletion succeeded.
  std::vector<JobRow> kept;
  for (const JobRow& row : rows_) {
    for (const std::string& name : left) {
      if (name == row.name) {
        kept.push_back(row);
        break;
      }
    }
  }
  rows_ = std::move(kept);
  Select(std::nullopt);
}

}  // namespace corvane::regclean
