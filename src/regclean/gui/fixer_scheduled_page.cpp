// The registry cleaner's Scheduled page at work: its events go to the schedule
// model, and the page's controls are then set from the model's state.
#include "core/wide.h"
#include "regclean/gui/registry_fixer_form.h"
#include "ui/message_box.h"

namespace corvane::regclean {
namespace {

// The day boxes' bits, Monday first as they stand on the page.
constexpr uint16_t kDayBits[7] = {platform::kMonday,   platform::kTuesday, platform::kWednesday,
                                  platform::kThursday, platform::kFriday,  platform::kSaturday,
                                  platform::kSunday};

}  // namespace

void TRegistryFixerForm::ShowSchedule() {
  if (!schedule_) {
    if (make_scheduler) scheduler_ = make_scheduler();
    platform::Scheduler& scheduler = scheduler_ ? *scheduler_ : ctx_.machine.scheduler;
    jobs_ = std::make_unique<ScheduledJobs>(scheduler, ctx_.machine.files, ctx_.machine.system);
    schedule_ = std::make_unique<ScheduleModel>(*jobs_, ctx_.machine.clock);
  }
  schedule_->Open(ctx_.scan_state);
  ShowScheduleRows();
  ShowScheduleState();
}

// The list's rows and selection as the model has them.
void TRegistryFixerForm::ShowScheduleRows() {
  schedule_syncing_ = true;
  ScheduleListView.SetRowCount(static_cast<int>(schedule_->rows().size()));
  ScheduleListView.Select(schedule_->selected() ? static_cast<int>(*schedule_->selected()) : -1);
  schedule_syncing_ = false;
}

void TRegistryFixerForm::ShowScheduleState() {
  const ScheduleModel& m = *schedule_;
  schedule_syncing_ = true;
  schedule_list_page_.Show(m.page() == ScheduleModel::Page::List);
  schedule_timing_page_.Show(m.page() == ScheduleModel::Page::Timing);
  schedule_sections_page_.Show(m.page() == ScheduleModel::Page::Sections);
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
  schedule_syncing_ = false;

  HWND main = GetAncestor(hwnd(), GA_ROOT);
  for (const auto& message : schedule_->TakeMessages()) {
    ui::ShowMessage(main, core::ToWide(message.text),
                    MB_OK | (message.warning ? MB_ICONWARNING : MB_ICONINFORMATION));
  }
}

void TRegistryFixerForm::ScheduleListViewSelectItem(int row) {
  if (!schedule_ || schedule_syncing_) return;
  schedule_->Select(row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt);
  ShowScheduleState();
}

void TRegistryFixerForm::AddScheduleBtnClick() {
  if (!schedule_) return;
  schedule_->AddClick();
  ShowScheduleState();
}

void TRegistryFixerForm::RemoveScheduleBtnClick() {
  if (!schedule_) return;
  schedule_->RemoveClick();
  ShowScheduleRows();
  ShowScheduleState();
}

void TRegistryFixerForm::ClearAllBtnClick() {
  if (!schedule_) return;
  schedule_->ClearAllClick();
  ShowScheduleRows();
  ShowScheduleState();
}

void TRegistryFixerForm::NextBtnClick() {
  if (!schedule_) return;
  const bool finishing = schedule_->page() == ScheduleModel::Page::Sections;
  schedule_->NextClick();
  if (finishing) ShowScheduleRows();
  ShowScheduleState();
}

void TRegistryFixerForm::scBackBtnClick() {
  if (!schedule_) return;
  schedule_->BackClick();
  ShowScheduleState();
}

void TRegistryFixerForm::comScheduleTaskChange() {
  if (!schedule_ || schedule_syncing_) return;
  const int index = comScheduleTask.selected();
  if (index < 0) return;
  schedule_->TypeChange(static_cast<ScheduleType>(index));
  ShowScheduleState();
}

void TRegistryFixerForm::dtpStartTimeChange() {
  if (!schedule_ || schedule_syncing_) return;
  schedule_->TimeChange(dtpStartTime.hour(), dtpStartTime.minute());
  abScheduleTaskName.SetText(core::ToWide(schedule_->description()));
}

void TRegistryFixerForm::seEveryChange(ScheduleType group, ui::SpinEdit& field) {
  if (!schedule_ || schedule_syncing_) return;
  schedule_->EveryChange(group, field.value());
  // An empty field is left for the user to type into; any other value out of
  // range is put back as its clamped value.
  if (!field.text().empty() && field.value() != schedule_->every(group)) {
    field.SetValue(schedule_->every(group));
  }
  abScheduleTaskName.SetText(core::ToWide(schedule_->description()));
}

void TRegistryFixerForm::CheckBoxMonClick(int day) {
  if (!schedule_ || schedule_syncing_ || day < 0 || day >= 7) return;
  const size_t d = static_cast<size_t>(day);
  schedule_->DayClick(kDayBits[d], DayBoxes[d].checked());
  abScheduleTaskName.SetText(core::ToWide(schedule_->description()));
}

void TRegistryFixerForm::mcBoxSelectAllClick() {
  if (!schedule_ || schedule_syncing_) return;
  schedule_->SelectAllClick(mcBoxSelectAll.checked());
  ShowScheduleState();
}

void TRegistryFixerForm::MyCheckBoxClick(int index) {
  if (!schedule_ || schedule_syncing_ || index < 0) return;
  schedule_->SectionBoxClick(static_cast<size_t>(index),
                             MyCheckBox[static_cast<size_t>(index)].checked());
}

}  // namespace corvane::regclean
