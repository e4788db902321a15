/*
 * Builds and fills the Home page from the last scan's figures. Its status box holds the last-scan
 * text, the total of open faults, a five-star health rating and Scan Now. A second box lists the
 * home sections with their open fault counts in two columns. Create must run first, because Show
 * only sets text, colours, pictures and visibility on the controls Create made.
 */
#include "main/home_page.h"

#include <string>

#include "app/gui/palette.h"
#include "core/wide.h"
#include "regclean/sections.h"
#include "ui/layout.h"

namespace corvane::app {
namespace {

using ui::Numbered;
using ui::R;

// The text style shared by the labels: one line, left-aligned, centred vertically.
constexpr UINT kSingleLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

}  // namespace

bool THomePage::Create(HWND page, std::function<void()> scan_now) {
  const ui::FontSpec plain = ui::UiFont(9), bold = ui::UiFont(9, true);

  // Status box: last scan, open faults, rating, and Scan Now.
  status_box_.Create(page, R(14, 12, 602, 150), kWhite);
  status_box_.SetBorder(true, RGB(214, 226, 232));
  HWND box = status_box_.hwnd();
  last_scan_caption_.Create(box, R(18, 14, 120, 20), L"Last Scan", bold, kText, kSingleLine);
  LabelLastDays.Create(box, R(140, 14, 250, 20), L"", bold, kTeal, kSingleLine);
  LabelLastScanned.Create(box, R(18, 38, 380, 20), L"", plain, kMuted, kSingleLine);
  faults_caption_.Create(box, R(18, 70, 200, 20), L"Faults were found last time:", plain, kText,
                         kSingleLine);
  LabelFaults.Create(box, R(220, 70, 120, 20), L"0", bold, kFaultRed, kSingleLine);
  health_caption_.Create(box, R(18, 106, 110, 22), L"Registry health:", plain, kText, kSingleLine);
  // Stars are 22 px wide and placed 24 px apart, so star i sits at x = 130 + 24i. The fifth ends
  // at 248, the same right edge as picUnknown (130 + 118).
  for (int i = 0; i < 5; ++i) {
    Stars[i].Create(box, R(130 + i * 24, 106, 22, 22));
    // The numbers in the names count from 1, not 0.
    Stars[i].set_name(Numbered(L"Start", i + 1));
  }
  // picUnknown covers the same spot as the star row; Show sets the visibility of each separately.
  picUnknown.Create(box, R(130, 106, 118, 22));
  LoadJpegResource(picUnknown, L"picUnknown");
  abPCHealth.Create(box, R(258, 106, 80, 22), L"", bold, kText, kSingleLine);
  // The callback is moved into the button, which calls it on a click.
  ScanNowBtn.Create(box, R(400, 46, 180, 56), L"hScanNow", std::move(scan_now));

  // The seventeen sections with their open faults, in two columns.
  sections_caption_.Create(page, R(16, 172, 600, 20),
                           L"Corvane will scan your PC completely through these system items as "
                           L"below:",
                           bold, kText, kSingleLine);
  sections_box_.Create(page, R(14, 196, 602, 220), kWhite);
  sections_box_.SetBorder(true, RGB(214, 226, 232));
  auto sections = regclean::Sections();
  for (int i = 0; i < regclean::kHomeSections; ++i) {
    // The first nine sections fill the left column and the rest the right. For example, i = 12 is
    // column 1, row 3, at x 314, y 77.
    int column = i < 9 ? 0 : 1, row = i < 9 ? i : i - 9;
    int x = 16 + column * 298, y = 8 + row * 23;
    std::wstring caption = core::ToWide(sections[i].caption);
    abSection[i].Create(sections_box_.hwnd(), R(x, y, 210, 20), caption, plain, kText, kSingleLine);
    abSection[i].set_name(Numbered(L"abSection", i + 1));
    // Each count sits 214 px right of its caption, right-aligned in 60 px.
    abItemCount[i].Create(sections_box_.hwnd(), R(x + 214, y, 60, 20), L"", bold, kBlack,
                          DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    abItemCount[i].set_name(Numbered(L"abItemCount", i + 1));
  }

  ScanNowBtn.set_name(L"ScanNowBtn");
  LabelLastDays.set_name(L"LabelLastDays");
  LabelLastScanned.set_name(L"LabelLastScanned");
  LabelFaults.set_name(L"LabelFaults");
  abPCHealth.set_name(L"abPCHealth");
  picUnknown.set_name(L"picUnknown");
  return true;
}

void THomePage::Show(const regclean::HomeFigures& f) {
  for (int i = 0; i < regclean::kHomeSections; ++i) {
    // A section without a figure gets blank text and keeps whatever colour it had.
    if (!f.open[i]) {
      abItemCount[i].SetText(L"");
      continue;
    }
    abItemCount[i].SetText(std::to_wstring(*f.open[i]));
    // A nonzero count shows in red, zero in black.
    abItemCount[i].SetColor(*f.open[i] != 0 ? kFaultRed : kBlack);
  }
  LabelLastDays.SetText(core::ToWide(f.last_days));
  LabelLastScanned.SetText(core::ToWide(f.last_scanned));
  LabelFaults.SetText(std::to_wstring(f.total_open));
  for (int i = 0; i < 5; ++i) {
    // No rating: the pictures are cleared and "unknown" stands in their place.
    if (f.health <= 0) {
      Stars[i].Clear();
    } else {
      // Indices below f.stars get the "Start1" picture and the rest get "Start"; f.stars 3 gives
      // Start1 to 0–2 and Start to 3–4.
      LoadJpegResource(Stars[i], i < f.stars ? L"Start1" : L"Start");
    }
    // The stars are hidden whenever health is 0 or less.
    Stars[i].Show(f.health > 0);
  }
  // picUnknown follows f.unknown_visible alone, not health.
  picUnknown.Show(f.unknown_visible);
  abPCHealth.SetText(core::ToWide(f.health_label));
}

}  // namespace corvane::app
