#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/gui/app_context.h"
#include "app/gui/tabbed_pages.h"
#include "app/gui/tool_window.h"
#include "platform/scheduler.h"
#include "regclean/gui/fixer_exclude_page.h"
#include "regclean/gui/fixer_scan_page.h"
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
// Scheduled page, each a page class of its own under picture tabs. The
// window's controls keep the names they have on its pages.
class TRegistryFixerForm : public app::ToolWindow {
  // The pages come first: the control names below refer into them.
  FixerScanPage scan_;
  FixerExcludePage exclude_;
  FixerScheduledPage scheduled_;

 public:
  explicit TRegistryFixerForm(app::AppContext& ctx);
  ~TRegistryFixerForm() override;

  bool CreateIn(HWND host) override;
  // Scans once the window has been shown (posted, so the page paints first).
  void StartScan() override;
  bool Busy() const override { return scan_.busy(); }
  void RequestStop() override;

  RegistryFixerModel& model() { return model_; }
  ScanDriver& driver() { return driver_; }

  // Tabs and their pages: Scan, Exclude, Scheduled.
  app::TabbedPages<3> tabs_;
  ui::ImageView& ScanTab = tabs_.tab(0);
  ui::ImageView& ExcludeTab = tabs_.tab(1);
  ui::ImageView& ScheduledTab = tabs_.tab(2);
  // Scan page: header.
  ui::ImageView& picStep = scan_.picStep;
  ui::Label &abTitle = scan_.abTitle, &abInstruction = scan_.abInstruction, &abStep = scan_.abStep;
  std::array<ui::ImageView, 5>& Stars = scan_.Stars;
  ui::ImageView& picUnknown = scan_.picUnknown;
  ui::Label& abPCHealth = scan_.abPCHealth;
  // Scan page: options and progress (steps 0 and 1).
  std::array<ui::ImageView, kSectionCount>& picSection = scan_.picSection;
  std::array<ui::HoverLabel, kSectionCount>& abSection = scan_.abSection;
  std::array<ui::Label, kSectionCount>& abItemCount = scan_.abItemCount;
  ui::Label& HintLabel = scan_.HintLabel;
  ui::Label& ScanOutcomePanel = scan_.ScanOutcomePanel;
  ui::Gauge& ProgressBar = scan_.ProgressBar;
  ui::Label &abItemsProcessed = scan_.abItemsProcessed, &LabelFaults = scan_.LabelFaults,
            &abScanTime = scan_.abScanTime;
  // Scan page: the problems (step 2) and the outcome (step 3).
  ui::Label &LabelWarningEx = scan_.LabelWarningEx, &abExcludeMsg = scan_.abExcludeMsg,
            &AddToListBtn = scan_.AddToListBtn;
  ui::VariableListBox& ProblemsListBox = scan_.ProblemsListBox;
  ui::ColorListView& FinishListView = scan_.FinishListView;
  // Scan page: the buttons of the steps.
  ui::ImageView& cbSelectAll = scan_.cbSelectAll;
  ui::Label& abSelectAll = scan_.abSelectAll;
  ui::PictureButton &ScanNowBtn = scan_.ScanNowBtn, &AbortScanBtn = scan_.AbortScanBtn,
                    &BackBtn = scan_.BackBtn, &RepairBtn = scan_.RepairBtn,
                    &FinishBtn = scan_.FinishBtn;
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
  void ShowPage();

  app::AppContext& ctx_;
  ScanDriver driver_;
  RegistryFixerModel model_;
};

// The tool table's factory.
std::unique_ptr<app::ToolWindow> MakeRegistryFixerForm(app::AppContext& ctx);

}  // namespace corvane::regclean
