// The registry cleaner's scan: started by Scan Now, runs on the window thread
// and keeps the window alive by pumping messages through its progress sink.
#include "app/gui/app_resources.h"
#include "core/wide.h"
#include "regclean/gui/fixer_scan_page.h"
#include "ui/message_box.h"

namespace corvane::regclean {

void FixerScanPage::StartTimers() {
  ctx_.resources.scan_start_tick = ctx_.machine.clock.TickCountMs();
  ctx_.resources.scan_start_time = ctx_.machine.clock.Now();
  ctx_.resources.ScanTimer.SetEnabled(true);
  ctx_.resources.ScanTimerEx.SetEnabled(true);
}

void FixerScanPage::StopTimers() {
  ctx_.resources.ScanTimer.SetEnabled(false);
  ctx_.resources.ScanTimerEx.SetEnabled(false);
}

void FixerScanPage::ScanNowBtnClick() {
  if (operation_.busy()) return;
  if (!driver_.AnySelected()) {
    ui::ShowMessage(MainWindow(), core::ToWide(kNothingSelectedMessage), MB_OK | MB_ICONWARNING);
    return;
  }
  const ui::LongOperation::BusyScope busy(operation_);
  // Step 1 with every display reset.
  driver_.ClearAll();
  model_.list().Clear();
  ProblemsListBox.Reset(0);
  FinishListView.SetRowCount(0);
  driver_.SetStep(ScanStep::kScanning);
  abScanTime.SetText(L"0 second");
  ScanOutcomePanel.SetText(L"");
  ProgressBar.SetPosition(0);
  abItemsProcessed.SetText(L"0");
  LabelFaults.SetText(L"0");
  ShowStep();
  UpdateWindow(page_->hwnd());

  progress_ = ui::PumpingProgress();
  running_section_ = 0;
  progress_.on_due = [this] {
    abItemsProcessed.SetText(std::to_wstring(progress_.ticks()));
    ScanOutcomePanel.SetText(core::ToWide(progress_.current()));
    if (running_section_ > 0) {
      abItemCount[static_cast<size_t>(running_section_ - 1)].SetText(
          std::to_wstring(progress_.count()));
    }
  };
  StartTimers();
  const ScanOutcome outcome = driver_.ScanNow(progress_, this);
  StopTimers();
  running_section_ = 0;
  progress_.on_due = nullptr;

  model_.ScanFinished(outcome);
  ScanOutcomePanel.SetText(L"");
  abItemsProcessed.SetText(std::to_wstring(driver_.items_processed()));
  LabelFaults.SetText(std::to_wstring(driver_.contents().TotalCount()));
  ShowHealth();
  ShowProblems();
  ShowStep();
}

void FixerScanPage::AbortScanBtnClick() {
  driver_.Abort();
}

void FixerScanPage::SectionStarted(int number) {
  running_section_ = number;
  ShowSection(number);
}

void FixerScanPage::SectionFinished(int number, SectionMark, int) {
  running_section_ = 0;
  ShowSection(number);
  ProgressBar.SetPosition(number);
  progress_.Due();  // the finished section shows at once
}

}  // namespace corvane::regclean
