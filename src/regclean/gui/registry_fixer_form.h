#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/gui/app_context.h"
#include "app/gui/tabbed_pages.h"
#include "app/gui/tool_window.h"
#include "platform/scheduler.h"
#include "regclean/gui/fixer_exclude_page.h"
#include "regclean/gui/fixer_scheduled_page.h"
#include "regclean/registry_fixer_model.h"
#include "regclean/scan_driver.h"
#include "regclean/schedule_model.h"
#include "ui/check_box.h"
#include "ui/color_list_view.h"
#include "ui/combo_box.h"
#include "ui/gauge.h"
#include "ui/hover_label.h"
#include "ui/image_list.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/pumping_progress.h"
#include "ui/spin_edit.h"
#include "ui/time_picker.h"
#include "ui/variable_list_box.h"

namespace corvane::regclean {

// The registry cleaner: the Scan page with its four steps (options, scan in
// progress, problems list, Finish), the Exclude page (the ignore list) and the
// Scheduled page. The logic is RegistryFixerModel's and the engine's; this
// window forwards its events there and paints the state.
class TRegistryFixerForm : public app::ToolWindow, private ScanObserver {
  // The Exclude and Scheduled pages come first: the control names below
  // refer into them.
  FixerExcludePage exclude_;
  FixerScheduledPage scheduled_;

 public:
  explicit TRegistryFixerForm(app::AppContext& ctx);
  ~TRegistryFixerForm() override;

  bool CreateIn(HWND host) override;
  // Scans once the window has been shown (posted, so the page paints first).
  void StartScan() override;
  bool Busy() const override { return operation_.busy(); }
  void RequestStop() override;

  // Events of the window's controls.
  void ScanNowBtnClick();
  void AbortScanBtnClick();
  void picSectionClick(int number);
  void cbSelectAllClick();
  void abSectionMouseEnter(int number);
  void abSectionMouseLeave();
  void RepairBtnClick();
  void BackBtnClick();
  void FinishBtnClick();
  void AddToListBtnClick();
  // Point and width in client pixels of the row.
  void ProblemsListBoxMouseDown(int index, POINT at, int width);
  void ProblemsListBoxDblClick(int index);

  RegistryFixerModel& model() { return model_; }
  ScanDriver& driver() { return driver_; }

  // Tabs and their pages: Scan, Exclude, Scheduled.
  app::TabbedPages<3> tabs_;
  ui::ImageView& ScanTab = tabs_.tab(0);
  ui::ImageView& ExcludeTab = tabs_.tab(1);
  ui::ImageView& ScheduledTab = tabs_.tab(2);
  // Scan page: header.
  ui::ImageView picStep;
  ui::Label abTitle, abInstruction, abStep;
  std::array<ui::ImageView, 5> Stars;  // Start01..Start05
  ui::ImageView picUnknown;
  ui::Label abPCHealth;
  // Scan page: options and progress (steps 0 and 1).
  std::array<ui::ImageView, kSectionCount> picSection;
  std::array<ui::HoverLabel, kSectionCount> abSection;
  std::array<ui::Label, kSectionCount> abItemCount;
  ui::Label HintLabel;
  ui::Label ScanOutcomePanel;
  ui::Gauge ProgressBar;
  ui::Label abItemsProcessed, LabelFaults, abScanTime;
  // Scan page: the problems (step 2) and the outcome (step 3).
  ui::Label LabelWarningEx, abExcludeMsg, AddToListBtn;
  ui::VariableListBox ProblemsListBox;
  ui::ColorListView FinishListView;
  // Scan page: the buttons of the steps.
  ui::ImageView cbSelectAll;
  ui::Label abSelectAll;
  ui::PictureButton ScanNowBtn, AbortScanBtn, BackBtn, RepairBtn, FinishBtn;
  // Exclude page.
  ui::ListView& IgnoreListView = exclude_.IgnoreListView;
  ui::PictureButton& RemoveSelectBtn = exclude_.RemoveSelectBtn;
  ui::PictureButton& IgnoreClearAllBtn = exclude_.IgnoreClearAllBtn;
  // Scheduled page.
  ui::ListView& ScheduleListView = scheduled_.ScheduleListView;
  ui::Label& abTaskTitle = scheduled_.abTaskTitle;
  std::array<ui::CheckBox, kSectionCount>& mcBox = scheduled_.mcBox;
  ui::PictureButton& AddScheduleBtn = scheduled_.AddScheduleBtn;
  ui::PictureButton& RemoveScheduleBtn = scheduled_.RemoveScheduleBtn;
  ui::PictureButton& ClearAllBtn = scheduled_.ClearAllBtn;
  ui::PictureButton& scBackBtn = scheduled_.scBackBtn;
  ui::PictureButton& NextBtn = scheduled_.NextBtn;
  ui::ComboBox& comScheduleTask = scheduled_.comScheduleTask;
  ui::TimePicker& dtpStartTime = scheduled_.dtpStartTime;
  ui::Panel &gbDaily = scheduled_.gbDaily, &gbWeekly = scheduled_.gbWeekly,
            &gbMonthly = scheduled_.gbMonthly;
  ui::SpinEdit &seEveryOfDaily = scheduled_.seEveryOfDaily,
               &seEveryOfWeekly = scheduled_.seEveryOfWeekly,
               &seEveryOfMonthly = scheduled_.seEveryOfMonthly;
  std::array<ui::CheckBox, 7>& DayBoxes = scheduled_.DayBoxes;
  ui::Label& abScheduleTaskName = scheduled_.abScheduleTaskName;
  std::array<ui::CheckBox, kSectionCount>& MyCheckBox = scheduled_.MyCheckBox;
  ui::CheckBox& mcBoxSelectAll = scheduled_.mcBoxSelectAll;
  ScheduleModel* schedule() { return scheduled_.schedule(); }
  // The scheduler the Scheduled page connects to; the machine's Task
  // Scheduler unless set before the page first opens.
  std::function<std::unique_ptr<platform::Scheduler>()>& make_scheduler = scheduled_.make_scheduler;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void CreateScanPage();
  void CreateOptionsPage();
  void CreateResultPages();
  void ShowPage();
  void ShowStep();
  void ShowSection(int number);
  void ShowSections();
  void ShowSelectAll();
  void ShowHealth();
  void ShowProblems();
  void DrawProblem(HDC dc, const RECT& r, int index, bool selected);
  void Repair();
  void StartTimers();
  void StopTimers();

  // ScanObserver: the running section's picture and count.
  void SectionStarted(int number) override;
  void SectionFinished(int number, SectionMark mark, int count) override;

  app::AppContext& ctx_;
  ScanDriver driver_;
  RegistryFixerModel model_;
  ui::ImageList problem_images_;
  ui::PumpingProgress progress_;
  int running_section_ = 0;
  // The scan and the repair; a close while the repair runs cancels it.
  ui::LongOperation operation_{ctx_.scan_state, core::kRepairCancelled};

  ui::Panel& scan_page_ = tabs_.page(0);
  ui::Panel& exclude_page_ = tabs_.page(1);
  ui::Panel& scheduled_page_ = tabs_.page(2);
  ui::Panel options_page_, repair_page_, finish_page_;
  ui::Panel sections_box_;
  ui::Label items_caption_, faults_caption_, time_caption_, health_caption_;
};

// The tool table's factory.
std::unique_ptr<app::ToolWindow> MakeRegistryFixerForm(app::AppContext& ctx);

}  // namespace corvane::regclean
