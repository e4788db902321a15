#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/scan_state.h"
#include "platform/clock.h"
#include "regclean/schedule_jobs.h"
#include "regclean/schedule_timing.h"

namespace corvane::regclean {

// The Scheduled page of the registry cleaner without its window: the job list
// (page 1), the timing (page 2) and the sections (page 3), with Back, Next,
// Add, Remove and Clear All. The window forwards its events here and paints
// the state below.
class ScheduleModel {
 public:
  enum class Page : int { List = 1, Timing = 2, Sections = 3 };

  struct Message {
    bool warning = false;  // a warning box; otherwise a plain message
    std::string text;
  };

  ScheduleModel(ScheduledJobs& jobs, platform::Clock& clock);

  // Opening the page: lists the jobs, selects the first row and shows page 1.
  // Does nothing while a scan runs.
  void Open(const core::ScanState& state);
  // A row selected (or none: deselected).
  void Select(std::optional<size_t> row);
  void AddClick();
  void TypeChange(ScheduleType type);
  void TimeChange(int hour, int minute);
  // The "Every" fields of the three groups; the value is clamped to its range.
  void EveryChange(ScheduleType group, int value);
  void DayClick(uint16_t day_bit, bool checked);
  void NextClick();
  void BackClick();
  void SelectAllClick(bool checked);
  void SectionBoxClick(size_t index, bool checked);
  void RemoveClick();
  void ClearAllClick();

  // Messages to show, oldest first; taking them empties the queue.
  std::vector<Message> TakeMessages();

  // Page state.
  Page page() const { return page_; }
  const std::vector<JobRow>& rows() const { return rows_; }
  std::optional<size_t> selected() const { return selected_; }
  const std::string& task_title() const { return task_title_; }
  const std::vector<bool>& job_boxes() const { return job_boxes_; }  // page 1, read-only
  bool list_buttons_visible() const { return page_ == Page::List; }  // Add, Remove, Clear All
  bool step_buttons_visible() const { return page_ != Page::List; }  // Back, Next
  const char* next_picture() const { return page_ == Page::Sections ? "Finish" : "Next"; }
  ScheduleType type() const { return type_; }  // also the one visible group
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int every(ScheduleType group) const { return every_[static_cast<int>(group)]; }
  uint16_t weekdays() const { return weekdays_; }
  const std::string& description() const { return description_; }
  const std::vector<bool>& section_boxes() const { return section_boxes_; }  // page 3
  bool select_all() const { return select_all_; }
  JobTiming timing() const;

 private:
  void Relist();
  void SetTimeNow();
  void Describe();
  void ShowListPage();

  ScheduledJobs& jobs_;
  platform::Clock& clock_;
  std::vector<Message> messages_;

  Page page_ = Page::List;
  std::vector<JobRow> rows_;
  std::optional<size_t> selected_;
  std::string task_title_ = "Scheduled Task:";
  std::vector<bool> job_boxes_;

  ScheduleType type_ = ScheduleType::Daily;
  int hour_ = 0;
  int minute_ = 0;
  int every_[3] = {1, 1, 1};
  uint16_t weekdays_ = platform::kMonday;
  std::string description_;

  std::vector<bool> section_boxes_;
  bool select_all_ = false;
};

}  // namespace corvane::regclean
