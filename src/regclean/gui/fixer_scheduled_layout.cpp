// The registry cleaner's Scheduled page laid out: the list of scheduled scans
// (page 1), the timing of a new one (page 2) and its sections (page 3), with
// the buttons of the list and of the steps along the bottom.
#include "app/gui/palette.h"
#include "core/wide.h"
#include "regclean/gui/fixer_scheduled_page.h"
#include "regclean/sections.h"
#include "ui/layout.h"

namespace corvane::regclean {
namespace {

using ui::Numbered;
using ui::R;

constexpr int kPageWidth = 630, kPageHeight = 350, kButtonsTop = 356;
constexpr UINT kSingleLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr COLORREF kBoxBorder = RGB(214, 226, 232);

// The seven day boxes in their on-screen order, Monday first.
constexpr std::pair<const wchar_t*, const wchar_t*> kDays[7] = {
    {L"CheckBoxMon", L"Mon"}, {L"CheckBoxTue", L"Tue"}, {L"CheckBoxWed", L"Wed"},
    {L"CheckBoxThu", L"Thu"}, {L"CheckBoxFri", L"Fri"}, {L"CheckBoxSat", L"Sat"},
    {L"CheckBoxSun", L"Sun"}};

}  // namespace

void FixerScheduledPage::Create(ui::Panel& page_panel) {
  page_ = &page_panel;
  HWND page = page_panel.hwnd();
  list_page_.Create(page, R(0, 0, kPageWidth, kPageHeight), app::kPage);
  list_page_.set_name(L"ScheduleListPage");
  timing_page_.Create(page, R(0, 0, kPageWidth, kPageHeight), app::kPage, false);
  timing_page_.set_name(L"ScheduleTimingPage");
  sections_page_.Create(page, R(0, 0, kPageWidth, kPageHeight), app::kPage, false);
  sections_page_.set_name(L"ScheduleSectionsPage");
  CreateListPage();
  CreateTimingPage();
  CreateSectionsPage();

  const struct {
    ui::PictureButton& button;
    const wchar_t* name;
    const wchar_t* picture;
    int x;
    void (FixerScheduledPage::*click)();
  } buttons[] = {
      {AddScheduleBtn, L"AddScheduleBtn", L"Add", 306, &FixerScheduledPage::AddScheduleBtnClick},
      {RemoveScheduleBtn, L"RemoveScheduleBtn", L"Remove", 412,
       &FixerScheduledPage::RemoveScheduleBtnClick},
      {ClearAllBtn, L"ClearAllBtn", L"ClearAll", 518, &FixerScheduledPage::ClearAllBtnClick},
      {scBackBtn, L"scBackBtn", L"Back", 412, &FixerScheduledPage::scBackBtnClick},
      {NextBtn, L"NextBtn", L"Next", 518, &FixerScheduledPage::NextBtnClick},
  };
  for (const auto& b : buttons) {
    auto click = b.click;
    b.button.Create(page, R(b.x, kButtonsTop, 100, 30), b.picture,
                    [this, click] { (this->*click)(); });
    b.button.set_name(b.name);
  }
  scBackBtn.Show(false);
  NextBtn.Show(false);
}

void FixerScheduledPage::CreateListPage() {
  HWND page = list_page_.hwnd();
  intro_.Create(page, R(12, 8, 606, 18),
                L"Scheduled scans start Corvane at their time and scan the sections "
                L"chosen for them.",
                ui::UiFont(9), app::kMuted, kSingleLine);
  ScheduleListView.Create(page, R(12, 30, 606, 150));
  ScheduleListView.set_name(L"ScheduleListView");
  ScheduleListView.AddColumn(L"Name", 260);
  ScheduleListView.AddColumn(L"Schedule", 160);
  ScheduleListView.AddColumn(L"Time", 160);
  ScheduleListView.text_of = [this](int row, int column) -> std::wstring {
    if (!schedule_ || row < 0 || row >= static_cast<int>(schedule_->rows().size())) return {};
    const JobRow& r = schedule_->rows()[static_cast<size_t>(row)];
    return core::ToWide(column == 0 ? r.caption : column == 1 ? r.type_text : r.time_text);
  };
  ScheduleListView.on_select = [this](int row) { ScheduleListViewSelectItem(row); };
  abTaskTitle.Create(page, R(12, 186, 606, 20), L"Scheduled Task:", ui::UiFont(9, true), app::kText,
                     kSingleLine);
  abTaskTitle.set_name(L"abTaskTitle");

  // The selected scan's sections, shown only.
  job_sections_box_.Create(page, R(12, 208, 606, 136), app::kWhite);
  job_sections_box_.SetBorder(true, kBoxBorder);
  for (int n = 1; n <= kSectionCount; ++n) {
    const int i = n - 1, column = i / 6, row = i % 6;
    ui::CheckBox& box = mcBox[static_cast<size_t>(i)];
    box.Create(job_sections_box_.hwnd(), R(10 + column * 200, 6 + row * 21, 192, 20),
               core::ToWide(SectionByNumber(n).caption), app::kWhite, true);
    box.set_name(Numbered(L"mcBox", n));
  }
}

void FixerScheduledPage::CreateTimingPage() {
  HWND page = timing_page_.hwnd();
  const ui::FontSpec plain = ui::UiFont(9), bold = ui::UiFont(9, true);
  auto caption = [this, &plain](HWND parent, const RECT& r, const wchar_t* text) {
    captions_.push_back(std::make_unique<ui::Label>());
    captions_.back()->Create(parent, r, text, plain, app::kText, kSingleLine);
  };
  captions_.push_back(std::make_unique<ui::Label>());
  captions_.back()->Create(page, R(12, 8, 606, 24), L"When should the scan run?",
                           ui::UiFont(12, true), app::kText, kSingleLine);

  caption(page, R(12, 46, 100, 22), L"Schedule task:");
  comScheduleTask.Create(page, R(116, 44, 130, 24), {L"Daily", L"Weekly", L"Monthly"});
  comScheduleTask.set_name(L"comScheduleTask");
  comScheduleTask.on_change = [this](int) { comScheduleTaskChange(); };
  caption(page, R(270, 46, 80, 22), L"Start time:");
  dtpStartTime.Create(page, R(352, 44, 100, 24));
  dtpStartTime.set_name(L"dtpStartTime");
  dtpStartTime.on_change = [this](int, int) { dtpStartTimeChange(); };

  // One group a type; only the chosen type's group shows.
  const struct {
    ui::Panel& group;
    const wchar_t* name;
    const wchar_t* title;
    ScheduleType type;
    ui::SpinEdit& field;
    const wchar_t* field_name;
    const wchar_t* before;
    const wchar_t* after;
  } groups[] = {
      {gbDaily, L"gbDaily", L"Daily", ScheduleType::Daily, seEveryOfDaily, L"seEveryOfDaily",
       L"Every", L"day(s)"},
      {gbWeekly, L"gbWeekly", L"Weekly", ScheduleType::Weekly, seEveryOfWeekly, L"seEveryOfWeekly",
       L"Every", L"week(s) on:"},
      {gbMonthly, L"gbMonthly", L"Monthly", ScheduleType::Monthly, seEveryOfMonthly,
       L"seEveryOfMonthly", L"Day", L"of every month"},
  };
  for (const auto& g : groups) {
    g.group.Create(page, R(12, 84, 606, 100), app::kWhite, g.type == ScheduleType::Daily);
    g.group.SetBorder(true, kBoxBorder);
    g.group.set_name(g.name);
    HWND box = g.group.hwnd();
    captions_.push_back(std::make_unique<ui::Label>());
    captions_.back()->Create(box, R(10, 6, 200, 20), g.title, bold, app::kTeal, kSingleLine);
    caption(box, R(10, 36, 44, 22), g.before);
    g.field.Create(box, R(56, 34, 70, 24), 1, MaxEvery(g.type));
    g.field.set_name(g.field_name);
    const ScheduleType type = g.type;
    ui::SpinEdit* field = &g.field;
    g.field.on_change = [this, type, field](int) { seEveryChange(type, *field); };
    caption(box, R(134, 36, 140, 22), g.after);
  }
  for (int d = 0; d < 7; ++d) {
    ui::CheckBox& day = DayBoxes[static_cast<size_t>(d)];
    day.Create(gbWeekly.hwnd(), R(10 + d * 80, 68, 72, 20), kDays[d].second, app::kWhite);
    day.set_name(kDays[d].first);
    day.on_change = [this, d] { CheckBoxMonClick(d); };
  }

  abScheduleTaskName.Create(page, R(12, 196, 606, 40), L"", bold, app::kTeal,
                            DT_LEFT | DT_TOP | DT_WORDBREAK);
  abScheduleTaskName.set_name(L"abScheduleTaskName");
}

void FixerScheduledPage::CreateSectionsPage() {
  HWND page = sections_page_.hwnd();
  captions_.push_back(std::make_unique<ui::Label>());
  captions_.back()->Create(page, R(12, 8, 606, 24), L"What should the scan check?",
                           ui::UiFont(12, true), app::kText, kSingleLine);
  sections_box_.Create(page, R(12, 40, 606, 200), app::kWhite);
  sections_box_.SetBorder(true, kBoxBorder);
  for (int n = 1; n <= kSectionCount; ++n) {
    const int i = n - 1, column = i < 9 ? 0 : 1, row = i < 9 ? i : i - 9;
    ui::CheckBox& box = MyCheckBox[static_cast<size_t>(i)];
    box.Create(sections_box_.hwnd(), R(10 + column * 300, 6 + row * 21, 280, 20),
               core::ToWide(SectionByNumber(n).caption), app::kWhite);
    box.set_name(Numbered(L"MyCheckBox", n));
    box.on_change = [this, i] { MyCheckBoxClick(i); };
  }
  mcBoxSelectAll.Create(page, R(12, 250, 160, 20), L"Select All", app::kPage);
  mcBoxSelectAll.set_name(L"mcBoxSelectAll");
  mcBoxSelectAll.on_change = [this] { mcBoxSelectAllClick(); };
}

}  // namespace corvane::regclean
