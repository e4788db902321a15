// The registry cleaner's Scan page laid out: the step's header with the
// health rating, the section options and progress, the problems list, the
// Finish list and the step buttons along the bottom.
#include "app/gui/app_resources.h"
#include "app/gui/palette.h"
#include "app/gui/tabbed_pages.h"
#include "core/wide.h"
#include "regclean/gui/fixer_scan_page.h"
#include "regclean/sections.h"
#include "ui/layout.h"
#include "ui/layout_table.h"

namespace corvane::regclean {
namespace {

using ui::Numbered;
using ui::R;

using app::kMuted;
using app::kPage;
using app::kText;
using app::kWhite;

// The size of a page's host panel.
constexpr int kWidth = 630;
constexpr int kHeaderHeight = 78, kBodyHeight = 282;
constexpr UINT kSingleLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

}  // namespace

void FixerScanPage::Create(ui::Panel& page_panel) {
  page_ = &page_panel;
  problem_images_ = ui::ImageList::FromStrip(L"ProblemsImages", 16, page_panel.dpi());
  HWND page = page_panel.hwnd();
  ctx_.resources.on_scan_timer = [this] {
    LabelFaults.SetText(std::to_wstring(driver_.contents().TotalCount()));
  };
  ctx_.resources.on_scan_timer_ex = [this] {
    const uint64_t ms = ctx_.machine.clock.TickCountMs() - ctx_.resources.scan_start_tick;
    abScanTime.SetText(core::ToWide(SecondsText(static_cast<long long>(ms / 1000))));
  };
  const ui::FontSpec plain = ui::UiFont(9), bold = ui::UiFont(9, true);
  using Kind = ui::ControlKind;

  // The step's picture, title and instruction; the health rating shares the
  // step's line, on the right; the step's body pages below.
  std::vector<ui::ControlRow> header = {
      {.control = picStep, .name = L"picStep", .kind = Kind::kPicture, .rect = R(14, 6, 64, 64)},
      {.control = abTitle,
       .name = L"abTitle",
       .rect = R(90, 6, 360, 24),
       .font = ui::UiFont(12, true),
       .color = kText,
       .format = kSingleLine},
      {.control = abInstruction,
       .name = L"abInstruction",
       .rect = R(90, 32, 528, 18),
       .font = plain,
       .color = kText,
       .format = kSingleLine},
      {.control = abStep,
       .name = L"abStep",
       .rect = R(90, 54, 200, 18),
       .font = bold,
       .color = app::kTeal,
       .format = kSingleLine},
      {.control = health_caption_,
       .rect = R(356, 54, 108, 18),
       .content = L"Registry health:",
       .font = plain,
       .color = kMuted,
       .format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
  };
  for (int i = 0; i < 5; ++i) {
    header.push_back({.control = Stars[i],
                      .name = Numbered(L"Start", i + 1),
                      .kind = Kind::kPicture,
                      .rect = R(470 + i * 20, 54, 18, 18)});
  }
  const ui::ControlRow body[] = {
      {.control = picUnknown,
       .name = L"picUnknown",
       .kind = Kind::kPicture,
       .rect = R(470, 52, 118, 22),
       .content = L"picUnknown"},
      {.control = abPCHealth,
       .name = L"abPCHealth",
       .rect = R(574, 54, 44, 18),
       .font = bold,
       .color = kText,
       .format = kSingleLine},
      {.control = options_page_,
       .name = L"OptionsPage",
       .kind = Kind::kPanel,
       .rect = R(0, kHeaderHeight, kWidth, kBodyHeight),
       .color = kPage},
      {.control = repair_page_,
       .name = L"RepairPage",
       .kind = Kind::kPanel,
       .rect = R(0, kHeaderHeight, kWidth, kBodyHeight),
       .color = kPage,
       .visible = false},
      {.control = finish_page_,
       .name = L"FinishPage",
       .kind = Kind::kPanel,
       .rect = R(0, kHeaderHeight, kWidth, kBodyHeight),
       .color = kPage,
       .visible = false},
  };
  ui::BuildControls(page, header);
  ui::BuildControls(page, body);
  CreateOptionsPage();
  CreateResultPages();

  // The bottom row: Select All on the left, the step's buttons on the right.
  const int bottom = kHeaderHeight + kBodyHeight + 2;
  const ui::ControlRow bottom_row[] = {
      {.control = cbSelectAll,
       .name = L"cbSelectAll",
       .kind = Kind::kPicture,
       .rect = R(14, bottom + 8, 16, 16),
       .on_click = [this] { cbSelectAllClick(); }},
      {.control = abSelectAll,
       .rect = R(34, bottom + 6, 100, 20),
       .content = L"Select All",
       .font = bold,
       .color = kText,
       .format = kSingleLine,
       .on_click = [this] { cbSelectAllClick(); }},
      {.control = ScanNowBtn,
       .name = L"ScanNowBtn",
       .kind = Kind::kPictureButton,
       .rect = R(498, bottom, 120, 32),
       .content = L"ScanNow",
       .on_click = [this] { ScanNowBtnClick(); }},
      {.control = AbortScanBtn,
       .name = L"AbortScanBtn",
       .kind = Kind::kPictureButton,
       .rect = R(518, bottom + 1, 100, 30),
       .content = L"Abort",
       .on_click = [this] { AbortScanBtnClick(); }},
      {.control = BackBtn,
       .name = L"BackBtn",
       .kind = Kind::kPictureButton,
       .rect = R(410, bottom + 1, 100, 30),
       .content = L"Back",
       .on_click = [this] { BackBtnClick(); }},
      {.control = RepairBtn,
       .name = L"RepairBtn",
       .kind = Kind::kPictureButton,
       .rect = R(518, bottom + 1, 100, 30),
       .content = L"Repair",
       .on_click = [this] { RepairBtnClick(); }},
      {.control = FinishBtn,
       .name = L"FinishBtn",
       .kind = Kind::kPictureButton,
       .rect = R(518, bottom + 1, 100, 30),
       .content = L"Finish",
       .on_click = [this] { FinishBtnClick(); }},
  };
  ui::BuildControls(page, bottom_row);
}

void FixerScanPage::CreateOptionsPage() {
  HWND page = options_page_.hwnd();
  const ui::FontSpec plain = ui::UiFont(9), bold = ui::UiFont(9, true);
  sections_box_.Create(page, R(12, 0, 606, 190), kWhite);
  sections_box_.SetBorder(true, RGB(214, 226, 232));
  HWND box = sections_box_.hwnd();
  for (int n = 1; n <= kSectionCount; ++n) {
    const int i = n - 1, column = i < 9 ? 0 : 1, row = i < 9 ? i : i - 9;
    const int x = 10 + column * 300, y = 6 + row * 20;
    ui::ImageView& pic = picSection[i];
    pic.Create(box, R(x, y + 2, 16, 16));
    pic.set_name(Numbered(L"picSection", n));
    pic.SetOnClick([this, n] { picSectionClick(n); });
    ui::HoverLabel& caption = abSection[i];
    caption.Create(box, R(x + 22, y, 214, 20), core::ToWide(SectionByNumber(n).caption), plain,
                   kText, kSingleLine);
    caption.set_name(Numbered(L"abSection", n));
    caption.on_enter = [this, n] { abSectionMouseEnter(n); };
    caption.on_leave = [this] { abSectionMouseLeave(); };
    abItemCount[i].Create(box, R(x + 238, y, 44, 20), L"", bold, app::kBlack,
                          DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    abItemCount[i].set_name(Numbered(L"abItemCount", n));
  }

  HintLabel.Create(page, R(12, 194, 606, 30), L"", plain, kMuted, DT_LEFT | DT_WORDBREAK);
  HintLabel.set_name(L"HintLabel");
  ScanOutcomePanel.Create(page, R(12, 226, 606, 16), L"", plain, kText,
                          kSingleLine | DT_PATH_ELLIPSIS);
  ScanOutcomePanel.set_name(L"ScanOutcomePanel");
  ProgressBar.Create(page, R(12, 244, 606, 10), app::kTeal, RGB(214, 226, 232));
  ProgressBar.SetMax(kSectionCount);
  ProgressBar.set_name(L"ProgressBar");
  items_caption_.Create(page, R(12, 258, 106, 18), L"Items processed:", plain, kMuted, kSingleLine);
  abItemsProcessed.Create(page, R(118, 258, 90, 18), L"0", bold, kText, kSingleLine);
  abItemsProcessed.set_name(L"abItemsProcessed");
  faults_caption_.Create(page, R(224, 258, 84, 18), L"Faults found:", plain, kMuted, kSingleLine);
  LabelFaults.Create(page, R(308, 258, 80, 18), L"0", bold, app::kFaultRed, kSingleLine);
  LabelFaults.set_name(L"LabelFaults");
  time_caption_.Create(page, R(404, 258, 90, 18), L"Elapsed time:", plain, kMuted, kSingleLine);
  abScanTime.Create(page, R(494, 258, 124, 18), L"0 second", bold, kText, kSingleLine);
  abScanTime.set_name(L"abScanTime");
}

void FixerScanPage::CreateResultPages() {
  HWND page = repair_page_.hwnd();
  const ui::FontSpec plain = ui::UiFont(9), bold = ui::UiFont(9, true);
  LabelWarningEx.Create(page, R(12, 0, 300, 20), L"", ui::UiFont(10, true), app::kFaultRed,
                        kSingleLine);
  LabelWarningEx.set_name(L"LabelWarningEx");
  abExcludeMsg.Create(page, R(318, 0, 300, 20), L"", plain, kMuted,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  abExcludeMsg.set_name(L"abExcludeMsg");
  AddToListBtn.Create(page, R(418, 21, 200, 18), L"Add to ignore list", bold, RGB(0, 0, 255),
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  AddToListBtn.SetOnClick([this] { AddToListBtnClick(); }, true);
  AddToListBtn.set_name(L"AddToListBtn");
  ProblemsListBox.Create(page, R(12, 42, 606, 238));
  ProblemsListBox.set_name(L"ProblemsListBox");
  ProblemsListBox.row_height = [this](int index) {
    return index < model_.list().size() ? model_.list().RowHeight(index) : kHeaderRowHeight;
  };
  ProblemsListBox.on_draw = [this](HDC dc, const RECT& r, int index, bool selected) {
    DrawProblem(dc, r, index, selected);
  };
  ProblemsListBox.on_mouse_down = [this](int index, POINT at, int width) {
    ProblemsListBoxMouseDown(index, at, width);
  };
  ProblemsListBox.on_double_click = [this](int index, POINT, int) {
    ProblemsListBoxDblClick(index);
  };

  FinishListView.Create(finish_page_.hwnd(), R(12, 0, 606, 280));
  FinishListView.set_name(L"FinishListView");
  FinishListView.AddColumn(L"Registry Name", 440);
  FinishListView.AddColumn(L"Status", 140);
  FinishListView.text_of = [this](int row, int column) -> std::wstring {
    const RepairRows& rows = driver_.outcomes();
    if (row < 0 || row >= rows.Count()) return {};
    const RepairRow& rec = rows.Items(row).Content;
    return core::ToWide(column == 0 ? rec.Name : rec.Status);
  };
  FinishListView.color_of = [this](int row, int column) -> COLORREF {
    const RepairRows& rows = driver_.outcomes();
    if (column != 1 || row < 0 || row >= rows.Count()) return CLR_DEFAULT;
    return rows.Items(row).Content.failed ? app::kFailedRed : app::kDoneGreen;
  };
}

}  // namespace corvane::regclean
