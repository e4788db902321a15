#pragma once

#include <array>

#include "app/gui/app_context.h"
#include "regclean/registry_fixer_model.h"
#include "regclean/scan_driver.h"
#include "ui/color_list_view.h"
#include "ui/gauge.h"
#include "ui/hover_label.h"
#include "ui/image_list.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/pumping_progress.h"
#include "ui/variable_list_box.h"

namespace corvane::regclean {

// The registry cleaner's Scan page and its four steps: the section options,
// the scan in progress, the problems list and the Finish list. The logic is
// RegistryFixerModel's and the engine's; the page forwards its events there
// and paints the state. The scan and the repair run here, on the window
// thread, pumping messages.
class FixerScanPage : private ScanObserver {
 public:
  FixerScanPage(app::AppContext& ctx, ScanDriver& driver, RegistryFixerModel& model)
      : ctx_(ctx), driver_(driver), model_(model) {}
  ~FixerScanPage() override;

  // Fills the tab's page panel.
  void Create(ui::Panel& page);
  // The current step as the model has it.
  void ShowStep();

  bool busy() const { return operation_.busy(); }
  // A close while busy: a running scan stops, a running repair is cancelled.
  void RequestStop();
  // Scan Now, unless something runs or the options step is not showing.
  void ScanIfIdle();

  // Events of the page's controls.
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

  // Header.
  ui::ImageView picStep;
  ui::Label abTitle, abInstruction, abStep;
  std::array<ui::ImageView, 5> Stars;  // Start01..Start05
  ui::ImageView picUnknown;
  ui::Label abPCHealth;
  // Options and progress (steps 0 and 1).
  std::array<ui::ImageView, kSectionCount> picSection;
  std::array<ui::HoverLabel, kSectionCount> abSection;
  std::array<ui::Label, kSectionCount> abItemCount;
  ui::Label HintLabel;
  ui::Label ScanOutcomePanel;
  ui::Gauge ProgressBar;
  ui::Label abItemsProcessed, LabelFaults, abScanTime;
  // The problems (step 2) and the outcome (step 3).
  ui::Label LabelWarningEx, abExcludeMsg, AddToListBtn;
  ui::VariableListBox ProblemsListBox;
  ui::ColorListView FinishListView;
  // The buttons of the steps.
  ui::ImageView cbSelectAll;
  ui::Label abSelectAll;
  ui::PictureButton ScanNowBtn, AbortScanBtn, BackBtn, RepairBtn, FinishBtn;

 private:
  void CreateOptionsPage();
  void CreateResultPages();
  void ShowSection(int number);
  void ShowSections();
  void ShowSelectAll();
  void ShowHealth();
  void ShowProblems();
  void DrawProblem(HDC dc, const RECT& r, int index, bool selected);
  void Repair();
  void StartTimers();
  void StopTimers();
  HWND MainWindow() const;

  // ScanObserver: the running section's picture and count.
  void SectionStarted(int number) override;
  void SectionFinished(int number, SectionMark mark, int count) override;

  app::AppContext& ctx_;
  ScanDriver& driver_;
  RegistryFixerModel& model_;
  ui::Panel* page_ = nullptr;
  ui::ImageList problem_images_;
  ui::PumpingProgress progress_;
  int running_section_ = 0;
  // The scan and the repair; a close while the repair runs cancels it.
  ui::LongOperation operation_{ctx_.scan_state, core::kRepairCancelled};

  ui::Panel options_page_, repair_page_, finish_page_;
  ui::Panel sections_box_;
  ui::Label items_caption_, faults_caption_, time_caption_, health_caption_;
};

}  // namespace corvane::regclean
