// The registry cleaner's Scheduled page: the scheduled scans of this program,
// listed through the schedule model from the Task Scheduler.
#include "app/gui/palette.h"
#include "platform/win32/win32_scheduler.h"
#include "regclean/gui/registry_fixer_form.h"
#include "ui/message_box.h"
#include "ui/wide.h"

namespace corvane::regclean {
namespace {
RECT R(int x, int y, int w, int h) {
  return RECT{x, y, x + w, y + h};
}
}  // namespace

void TRegistryFixerForm::CreateScheduledPage() {
  HWND page = scheduled_page_.hwnd();
  scheduled_intro_.Create(page, R(12, 8, 606, 18),
                          L"Scheduled scans start Corvane at their time and scan the sections "
                          L"chosen for them.",
                          ui::UiFont(9), app::kMuted, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ScheduleListView.Create(page, R(12, 30, 606, 290));
  ScheduleListView.set_name(L"ScheduleListView");
  ScheduleListView.AddColumn(L"Name", 260);
  ScheduleListView.AddColumn(L"Schedule", 160);
  ScheduleListView.AddColumn(L"Time", 160);
  ScheduleListView.text_of = [this](int row, int column) -> std::wstring {
    if (!schedule_ || row < 0 || row >= static_cast<int>(schedule_->rows().size())) return {};
    const JobRow& r = schedule_->rows()[static_cast<size_t>(row)];
    return ui::Widen(column == 0 ? r.caption : column == 1 ? r.type_text : r.time_text);
  };
  ScheduleListView.on_select = [this](int row) {
    if (!schedule_) return;
    schedule_->Select(row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt);
    abTaskTitle.SetText(ui::Widen(schedule_->task_title()));
  };
  abTaskTitle.Create(page, R(12, 328, 606, 20), L"Scheduled Task:", ui::UiFont(9, true), app::kText,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  abTaskTitle.set_name(L"abTaskTitle");
}

void TRegistryFixerForm::ShowSchedule() {
  if (!schedule_) {
    if (make_scheduler) scheduler_ = make_scheduler();
    if (!scheduler_) scheduler_ = std::make_unique<platform::win32::Win32Scheduler>();
    jobs_ = std::make_unique<ScheduledJobs>(*scheduler_, ctx_.machine.files, ctx_.machine.system);
    schedule_ = std::make_unique<ScheduleModel>(*jobs_, ctx_.machine.clock);
  }
  schedule_->Open(ctx_.scan_state);
  ScheduleListView.SetRowCount(static_cast<int>(schedule_->rows().size()));
  if (schedule_->selected()) ScheduleListView.Select(static_cast<int>(*schedule_->selected()));
  abTaskTitle.SetText(ui::Widen(schedule_->task_title()));
  HWND main = GetAncestor(hwnd(), GA_ROOT);
  for (const auto& message : schedule_->TakeMessages()) {
    ui::ShowMessage(main, ui::Widen(message.text),
                    MB_OK | (message.warning ? MB_ICONWARNING : MB_ICONINFORMATION));
  }
}

}  // namespace corvane::regclean
