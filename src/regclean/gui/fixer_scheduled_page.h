#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "platform/scheduler.h"
#include "regclean/records.h"
#include "regclean/schedule_model.h"
#include "regclean/sections.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/spin_edit.h"
#include "ui/time_picker.h"

namespace corvane::regclean {

// The registry cleaner's Scheduled page: this program's scheduled scans with
// the sections of the selected one (page 1), a new scan's timing (page 2) and
// its sections (page 3). Its events go to the schedule model, and the
// controls are then set from the model's state.
class FixerScheduledPage {
 public:
  explicit FixerScheduledPage(app::AppContext& ctx) : ctx_(ctx) {}

  // Fills the tab's page panel.
  void Create(ui::Panel& page);
  // Connects the Task Scheduler the first time, then lists the jobs.
  void Show();

  void AddScheduleBtnClick();
  void RemoveScheduleBtnClick();
  void ClearAllBtnClick();
  void NextBtnClick();
  void scBackBtnClick();
  void ScheduleListViewSelectItem(int row);
  void comScheduleTaskChange();
  void dtpStartTimeChange();
  void seEveryChange(ScheduleType group, ui::SpinEdit& field);
  void CheckBoxMonClick(int day);  // all seven day boxes, Mon = 0 .. Sun = 6
  void mcBoxSelectAllClick();
  void MyCheckBoxClick(int index);

  ScheduleModel* schedule() { return schedule_.get(); }
  // The scheduler the page connects to; the machine's Task Scheduler unless
  // set before the page first opens.
  std::function<std::unique_ptr<platform::Scheduler>()> make_scheduler;

  ui::ListView ScheduleListView;
  ui::Label abTaskTitle;
  std::array<ui::CheckBox, kSectionCount> mcBox;  // read-only
  ui::PictureButton AddScheduleBtn, RemoveScheduleBtn, ClearAllBtn, scBackBtn, NextBtn;
  ui::ComboBox comScheduleTask;
  ui::TimePicker dtpStartTime;
  ui::Panel gbDaily, gbWeekly, gbMonthly;
  ui::SpinEdit seEveryOfDaily, seEveryOfWeekly, seEveryOfMonthly;
  std::array<ui::CheckBox, 7> DayBoxes;  // CheckBoxMon .. CheckBoxSun
  ui::Label abScheduleTaskName;
  std::array<ui::CheckBox, kSectionCount> MyCheckBox;
  ui::CheckBox mcBoxSelectAll;

 private:
  void CreateListPage();
  void CreateTimingPage();
  void CreateSectionsPage();
  void ShowState();
  void ShowRows();

  app::AppContext& ctx_;
  ui::Panel* page_ = nullptr;
  ui::Panel list_page_, timing_page_, sections_page_;
  ui::Panel job_sections_box_, sections_box_;
  ui::Label intro_;
  std::vector<std::unique_ptr<ui::Label>> captions_;
  bool syncing_ = false;  // the page's controls are being set from the model

  // The Task Scheduler is connected when the page first opens.
  std::unique_ptr<platform::Scheduler> scheduler_;
  std::unique_ptr<ScheduledJobs> jobs_;
  std::unique_ptr<ScheduleModel> schedule_;
};

}  // namespace corvane::regclean
