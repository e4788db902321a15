// The registry cleaner's Scan page at work: its steps, sections, health
// rating and Select All shown as the model has them.
#include "app/gui/app_resources.h"
#include "app/gui/palette.h"
#include "app/program_files.h"
#include "core/wide.h"
#include "platform/ini_files.h"
#include "regclean/gui/fixer_scan_page.h"
#include "regclean/scan_result.h"
#include "regclean/sections.h"
#include "ui/picture_resource.h"

namespace corvane::regclean {

FixerScanPage::~FixerScanPage() {
  StopTimers();
  ctx_.resources.on_scan_timer = nullptr;
  ctx_.resources.on_scan_timer_ex = nullptr;
}

HWND FixerScanPage::MainWindow() const {
  return GetAncestor(page_->hwnd(), GA_ROOT);
}

void FixerScanPage::RequestStop() {
  if (ctx_.scan_state.value == core::kScanning) {
    ctx_.scan_state.value = core::kStopRequested;
  } else {
    operation_.RequestStop();
  }
}

void FixerScanPage::ScanIfIdle() {
  if (!operation_.busy() && model_.tab() == FixerTab::kScan && model_.step() == ScanStep::kOptions)
    ScanNowBtnClick();
}

void FixerScanPage::ShowStep() {
  const ScanStep step = model_.step();
  const StepView& view = ViewOfStep(step);
  abTitle.SetText(core::ToWide(view.title));
  abInstruction.SetText(core::ToWide(view.instruction));
  abStep.SetText(core::ToWide(view.step_text));
  const std::wstring picture = core::ToWide(view.picture);
  if (step == ScanStep::kScanning) {
    ui::LoadGifResource(picture, picStep);
  } else {
    ui::LoadJpegResource(picStep, picture);
  }

  const bool options = step == ScanStep::kOptions || step == ScanStep::kScanning;
  options_page_.Show(options);
  repair_page_.Show(step == ScanStep::kResults);
  finish_page_.Show(step == ScanStep::kFinished);

  HintLabel.Show(view.hint_line);
  for (ui::Window* w : std::initializer_list<ui::Window*>{
           &ScanOutcomePanel, &ProgressBar, &items_caption_, &abItemsProcessed, &faults_caption_,
           &LabelFaults, &time_caption_, &abScanTime}) {
    w->Show(view.progress_area);
  }
  cbSelectAll.Show(view.select_all);
  abSelectAll.Show(view.select_all);
  ScanNowBtn.Show(view.scan_now);
  AbortScanBtn.Show(view.abort);
  BackBtn.Show(view.back);
  RepairBtn.Show(view.repair);
  FinishBtn.Show(view.finish);

  if (step == ScanStep::kOptions) {
    ShowHealth();
    HintLabel.SetText(L"");
  }
  ShowSections();
  ShowSelectAll();
  if (step == ScanStep::kResults) {
    LabelWarningEx.SetText(core::ToWide(model_.warning_text()));
    abExcludeMsg.SetText(core::ToWide(model_.header_text()));
  }
  if (step == ScanStep::kFinished) FinishListView.SetRowCount(driver_.outcomes().Count());
}

void FixerScanPage::ShowSelectAll() {
  const bool on = model_.select_all();
  cbSelectAll.tag = on ? 2 : 0;
  ui::LoadJpegResource(cbSelectAll, on ? L"SelectedPIC1" : L"SelectedPIC");
}

void FixerScanPage::ShowSection(int number) {
  const SectionDisplay d = model_.Section(number);
  ui::ImageView& pic = picSection[static_cast<size_t>(number - 1)];
  ui::Label& count = abItemCount[static_cast<size_t>(number - 1)];
  pic.tag = 0;
  switch (d.picture) {
    case SectionPicture::kSelected:
      ui::LoadJpegResource(pic, L"SelectedPIC1");
      pic.tag = 2;
      break;
    case SectionPicture::kNotSelected:
      ui::LoadJpegResource(pic, L"SelectedPIC");
      break;
    case SectionPicture::kEmpty:
      pic.Clear();
      break;
    case SectionPicture::kScanning:
      if (pic.picture_name() != L"FastScan") ui::LoadGifResource(L"FastScan", pic);
      break;
    case SectionPicture::kClean:
      pic.SetPicture(ctx_.resources.StatPicture(11));
      pic.set_picture_name(L"Stat11");
      break;
    case SectionPicture::kFaults:
      pic.SetPicture(ctx_.resources.StatPicture(12));
      pic.set_picture_name(L"Stat12");
      break;
  }
  count.SetText(core::ToWide(d.count_text));
  count.SetColor(d.count_red ? app::kFaultRed : app::kBlack);
}

void FixerScanPage::ShowSections() {
  for (int n = 1; n <= kSectionCount; ++n) ShowSection(n);
}

void FixerScanPage::ShowHealth() {
  const auto result = platform::LoadIniFile(
      ctx_.machine.files, app::BesideProgram(ctx_.machine.system, app::kScanResultFile));
  const HealthDisplay health = HealthDisplayFor(HealthRating(result));
  for (int i = 0; i < 5; ++i) {
    if (health.stars == 0) {
      Stars[i].Clear();
      Stars[i].Show(false);
    } else {
      Stars[i].Show(true);
      ui::LoadJpegResource(Stars[i], i < health.stars ? L"Start1" : L"Start");
    }
  }
  picUnknown.Show(health.unknown_visible);
  abPCHealth.SetText(core::ToWide(health.label));
}

void FixerScanPage::picSectionClick(int number) {
  model_.PictureClick(number, ctx_.resources.ScanTimer.enabled());
  ShowSection(number);
}

void FixerScanPage::cbSelectAllClick() {
  model_.SelectAllClick();
  ShowSelectAll();
  if (model_.step() == ScanStep::kOptions) ShowSections();
  if (model_.step() == ScanStep::kResults) ProblemsListBox.Invalidate();
}

void FixerScanPage::abSectionMouseEnter(int number) {
  HintLabel.SetText(core::ToWide(SectionByNumber(number).description));
}

void FixerScanPage::abSectionMouseLeave() {
  HintLabel.SetText(L"");
}

void FixerScanPage::BackBtnClick() {
  FinishBtnClick();
}

void FixerScanPage::FinishBtnClick() {
  if (operation_.busy()) return;
  model_.FinishOrBack();
  ProblemsListBox.Reset(0);
  FinishListView.SetRowCount(0);
  ShowStep();
}

}  // namespace corvane::regclean
