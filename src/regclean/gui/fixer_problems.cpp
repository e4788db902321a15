// The problems list of the registry cleaner (Repair page): its rows drawn
// from the list model, and its mouse actions.
#include "app/gui/palette.h"
#include "app/gui/shell_actions.h"
#include "core/wide.h"
#include "regclean/gui/fixer_scan_page.h"
#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/paint.h"

namespace corvane::regclean {
namespace {

constexpr COLORREF kSelectedRow = RGB(0xD9, 0xF2, 0xFF);
constexpr COLORREF kRowLine = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kBlue = RGB(0, 0, 255);

const ui::FontSpec& RowFont() {
  static const ui::FontSpec font = ui::UiFont(9);
  return font;
}

// The width of "0" in the rows' font, which places the links.
int ZeroWidth(HDC dc, int dpi) {
  ui::Selected sel(dc, ui::GetFont(RowFont(), dpi));
  SIZE size{};
  GetTextExtentPoint32W(dc, L"0", 1, &size);
  return size.cx;
}

}  // namespace

void FixerScanPage::ShowProblems() {
  ProblemsListBox.Reset(model_.list().size());
  ShowSelectAll();
}

void FixerScanPage::DrawProblem(HDC dc, const RECT& r, int index, bool selected) {
  const ProblemListModel& list = model_.list();
  // The rows and the list box agree except in the middle of a change.
  if (list.size() != ProblemsListBox.count() || index >= list.size()) return;
  const int dpi = ProblemsListBox.dpi();
  auto S = [dpi](int v) { return ui::Scale(v, dpi); };
  auto at = [&](int x, int y, int right, int bottom) {
    return RECT{r.left + S(x), r.top + S(y), r.left + S(right), r.top + S(bottom)};
  };

  ui::FillSolid(dc, r, selected ? kSelectedRow : app::kWhite);
  RECT line{r.left, r.bottom - S(2), r.right, r.bottom - S(2) + 1};
  ui::FillSolid(dc, line, kRowLine);

  const TResultItem& row = list.row(index);
  const int w = ZeroWidth(dc, dpi);
  const int width = r.right - r.left;
  const int check = list.CheckPicture(index);
  // The check pictures sit where their mark is clicked (24 to 40).
  const int check_x = 24;
  if (row.header) {
    ImageList_Draw(problem_images_.get(), row.expanded ? kGroupOpen : kGroupClosed, dc,
                   r.left + S(4), r.top + S(4), ILD_NORMAL);
    ImageList_Draw(problem_images_.get(), check, dc, r.left + S(check_x), r.top + S(4), ILD_NORMAL);
    ui::FontSpec bold = RowFont();
    bold.bold = true;
    ui::DrawTextIn(dc, core::ToWide(row.caption), at(44, 4, 400, 22), bold, dpi, kBlue,
                   DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    const std::wstring faults = std::to_wstring(row.count) + L" Faults";
    RECT count{r.right - S(8) - w * static_cast<int>(faults.size()), r.top + S(4), r.right,
               r.top + S(22)};
    ui::DrawTextIn(dc, faults, count, RowFont(), dpi, app::kBlack, DT_LEFT | DT_SINGLELINE);
    return;
  }

  const ProblemRecord* problem = list.Problem(index);
  if (!problem) return;
  ImageList_Draw(problem_images_.get(), check, dc, r.left + S(check_x), r.top + S(27), ILD_NORMAL);
  ui::DrawTextIn(dc, core::ToWide(problem->Description), at(44, 4, 572, 34), RowFont(), dpi,
                 app::kBlack, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
  ui::DrawTextIn(dc, core::ToWide(problem->Title), at(44, 32, 618, 62), RowFont(), dpi,
                 selected ? kBlue : app::kBlack, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
  ui::FontSpec link = RowFont();
  link.bold = link.underline = true;
  const LinkLayout links = LinksOf(width, w, dpi);
  RECT locate{r.left + links.locate_left, r.top + S(66), r.left + links.ignore_left, r.top + S(82)};
  ui::DrawTextIn(dc, core::ToWide(kLocateLinkText), locate, link, dpi, kBlue,
                 DT_LEFT | DT_SINGLELINE);
  RECT ignore{r.left + links.ignore_left, r.top + S(66), r.right, r.top + S(82)};
  ui::DrawTextIn(dc, core::ToWide(kIgnoreLinkText), ignore, link, dpi, kBlue,
                 DT_LEFT | DT_SINGLELINE);
}

void FixerScanPage::ProblemsListBoxMouseDown(int index, POINT at, int width) {
  int zero = 0;
  if (const ui::WindowDc dc(ProblemsListBox.hwnd()); dc) {
    zero = ZeroWidth(dc.get(), ProblemsListBox.dpi());
  }
  const auto press = model_.list().MouseDown(index, at.x, at.y, width, zero, ProblemsListBox.dpi());
  switch (press.hit) {
    case ListHit::kOpenClose:
      ProblemsListBox.DeleteRows(press.change.at, press.change.removed);
      ProblemsListBox.InsertRows(press.change.at, press.change.inserted);
      break;
    case ListHit::kAddToIgnore:
      model_.AddRowToIgnoreList(index);
      ShowProblems();
      abExcludeMsg.SetText(core::ToWide(model_.header_text()));
      break;
    case ListHit::kLocate:
      if (const ProblemRecord* problem = model_.list().Problem(index))
        app::LocateInRegedit(problem->KeyPath);
      break;
    default:
      break;
  }
  ProblemsListBox.Invalidate();
}

void FixerScanPage::ProblemsListBoxDblClick(int index) {
  const auto change = model_.list().DoubleClick(index);
  ProblemsListBox.DeleteRows(change.at, change.removed);
  ProblemsListBox.InsertRows(change.at, change.inserted);
  ProblemsListBox.Invalidate();
}

void FixerScanPage::AddToListBtnClick() {
  if (model_.step() != ScanStep::kResults) return;
  model_.AddCheckedToIgnoreList();
  ShowProblems();
  abExcludeMsg.SetText(core::ToWide(model_.header_text()));
}

}  // namespace corvane::regclean
