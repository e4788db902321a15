// The registry cleaner's Scheduled page at work: its events go to the schedule
// model, and the page's controls are then set from the model's state.
#include "regclean/gui/fixer_scheduled_page.h"
#include "core/wide.h"
#include "ui/message_box.h"

namespace corvane::regclean {
namespace {

// The day boxes' bits, Monday first as they stand on the page.
constexpr uint16_t kDayBits[7] = {platform::kMonday,   platform::kTuesday, platform::kWednesday,
                                  platform::kThursday, platform::kFriday,  platform::kSaturday,
                                  platform::kSunday};

}  // namespace

void FixerScheduledPage::Show() {
  if (!schedule_) {
    if (make_scheduler) scheduler_ = make_scheduler();
    platform::Scheduler& scheduler = scheduler_ ? *scheduler_ : ctx_.machine.scheduler;
    jobs_ = std::make_unique<ScheduledJobs>(scheduler, ctx_.machine.files, ctx_.machine.system);
    schedule_ = std::make_unique<ScheduleModel>(*jobs_, ctx_.machine.clock);
  }
  schedule_->Open(ctx_.scan_state);
  ShowRows();
  ShowState();
}

// The list's rows and selection as the model has them.
void FixerScheduledPage::ShowRows() {
  syncing_ = true;
  ScheduleListView.SetRowCount(static_cast<int>(schedule_->rows().size()));
  ScheduleListView.Select(schedule_->selected() ? static_cast<int>(*schedule_->selected()) : -1);
  syncing_ = false;
}

void FixerScheduledPage::ShowState() {
  const ScheduleModel& m = *schedule_;
  syncing_ = true;
  list_page_.Show(m.page() == ScheduleModel::Page::List);
  timing_page_.Show(m.page() == ScheduleModel::Page::Timing);
  sections_page_.Show(m.page() == ScheduleModel::Page::Sections);
  for (ui::PictureButton* b : {&AddScheduleBtn, &RemoveScheduleBtn, &ClearAllBtn}) {
    b->Show(m.list_buttons_visible());
  }
  scBackBtn.Show(m.step_buttons_visible());
  NextBtn.Show(m.step_buttons_visible());
  NextBtn.SetBaseName(core::ToWide(m.next_picture()));

  abTaskTitle.SetText(core::ToWide(m.task_title()));
  for (size_t i = 0; i < mcBox.size(); ++i) {
    mcBox[i].SetChecked(i < m.job_boxes().size() && m.job_boxes()[i]);
  }

  comScheduleTask.Select(static_cast<int>(m.type()));
  dtpStartTime.SetTime(m.hour(), m.minute());
  gbDaily.Show(m.type() == ScheduleType::Daily);
  gbWeekly.Show(m.type() == ScheduleType::Weekly);
  gbMonthly.Show(m.type() == ScheduleType::Monthly);
  seEveryOfDaily.SetValue(m.every(ScheduleType::Daily));
  seEveryOfWeekly.SetValue(m.every(ScheduleType::Weekly));
  seEveryOfMonthly.SetValue(m.every(ScheduleType::Monthly));
  for (size_t d = 0; d < DayBoxes.size(); ++d) {
    DayBoxes[d].SetChecked((m.weekdays() & kDayBits[d]) != 0);
  }
  abScheduleTaskName.SetText(core::ToWide(m.description()));

  for (size_t i = 0; i < MyCheckBox.size(); ++i) {
    MyCheckBox[i].SetChecked(i < m.section_boxes().size() && m.section_boxes()[i]);
  }
  mcBoxSelectAll.SetChecked(m.select_all());
  syncing_ = false;

  HWND main = GetAncestor(page_->hwnd(), GA_ROOT);
  for (const auto& message : schedule_->TakeMessages()) {
    ui::ShowMessage(main, core::ToWide(message.text),
                    MB_OK | (message.warning ? MB_ICONWARNING : MB_ICONINFORMATION));
  }
}

void FixerScheduledPage::ScheduleListViewSelectItem(int row) {
  if (!schedule_ || syncing_) return;
  schedule_->Select(row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt);
  ShowState();
}

void FixerScheduledPage::AddScheduleBtnClick() {
  if (!schedule_) return;
  schedule_->AddClick();
  ShowState();
}

void FixerScheduledPage::RemoveScheduleBtnClick() {
  if (!schedule_) return;
  schedule_->RemoveClick();
  ShowRows();
  ShowState();
}

void FixerScheduledPage::ClearAllBtnClick() {
  if (!schedule_) return;
  schedule_->ClearAllClick();
  ShowRows();
  ShowState();
}

void FixerScheduledPage::NextBtnClick() {
  if (!schedule_) return;
  const bool finishing = schedule_->page() == ScheduleModel::Page::Sections;
  schedule_->NextClick();
  if (finishing) ShowRows();
  ShowState();
}

void FixerScheduledPage::scBackBtnClick() {
  if (!schedule_) return;
  schedule_->BackClick();
  ShowState();
}

void FixerScheduledPage::comScheduleTaskChange() {
  if (!schedule_ || syncing_) return;
  const int index = comScheduleTask.selected();
  if (index < 0) return;
  schedule_->TypeChange(static_cast<ScheduleType>(index));
  ShowState();
}

void FixerScheduledPage::dtpStartTimeChange() {
  if (!schedule_ || syncing_) return;
  schedule_->TimeChange(dtpStartTime.hour(), dtpStartTime.minute());
  abScheduleTaskName.SetText(core::ToWide(schedule_->description()));
}

void FixerScheduledPage::seEveryChange(ScheduleType group, ui::SpinEdit& field) {
  if (!schedule_ || syncing_) return;
  schedule_->EveryChange(group, field.value());
  // An empty field is left for the user to type into; any other value out of
  // range is put back as its clamped value.
  if (!field.text().empty() && field.value() != schedule_->every(group)) {
    field.SetValue(schedule_->every(group));
  }
  abScheduleTaskName.SetText(core::ToWide(schedule_->description()));
}

void FixerScheduledPage::CheckBoxMonClick(int day) {
  if (!schedule_ || syncing_ || day < 0 || day >= 7) return;
  const size_t d = static_cast<size_t>(day);
  schedule_->DayClick(kDayBits[d], DayBoxes[d].checked());
  abScheduleTaskName.SetText(core::ToWide(schedule_->description()));
}

void FixerScheduledPage::mcBoxSelectAllClick() {
  if (!schedule_ || syncing_) return;
  schedule_->SelectAllClick(mcBoxSelectAll.checked());
  ShowState();
}

void FixerScheduledPage::MyCheckBoxClick(int index) {
  if (!schedule_ || syncing_ || index < 0) return;
  schedule_->SectionBoxClick(static_cast<size_t>(index),
                             MyCheckBox[static_cast<size_t>(index)].checked());
}

}  // namespace corvane::regclean
