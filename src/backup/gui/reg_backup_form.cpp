#include "backup/gui/reg_backup_form.h"

#include <shellapi.h>

#include "app/gui/palette.h"
#include "app/gui/wait_hint.h"
#include "app/shared_functions.h"
#include "backup/backup_actions.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"
#include "ui/pumping_progress.h"

namespace corvane::backup {
namespace {

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
constexpr int kListLeft = 8, kListTop = 30;
constexpr COLORREF kSelectedRow = RGB(255, 248, 197);  // 12974335
constexpr COLORREF kEvenRow = RGB(249, 248, 242);      // 15923449
constexpr COLORREF kRowLine = RGB(228, 228, 228);      // 15000804
constexpr UINT kHeader = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

}  // namespace

TRegBackupForm::TRegBackupForm(app::AppContext& ctx) : ctx_(ctx) {}

TRegBackupForm::~TRegBackupForm() {
  Destroy();
  ClearIcons();
}

std::unique_ptr<app::ToolWindow> MakeRegBackupForm(app::AppContext& ctx) {
  return std::make_unique<TRegBackupForm>(ctx);
}

bool TRegBackupForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TRegBackupForm")) return false;
  HWND h = hwnd();
  const ui::FontSpec bold = ui::UiFont(9, true);
  LabelCategory.Create(h, R(kListLeft + 48, 8, 200, 18), L"Category", bold, app::kText, kHeader);
  // The columns end short of the list's scroll bar; each fits its widest
  // text ("1023.99 KB", "Uninstall Manager", a restore's day).
  LabelSize.Create(h, R(312, 8, 64, 18), L"Size", bold, app::kText, kHeader);
  LabelSize.set_name(L"LabelSize");
  LabelType.Create(h, R(376, 8, 130, 18), L"Backup Type", bold, app::kText, kHeader);
  LabelType.set_name(L"LabelType");
  LabelStatus.Create(h, R(506, 8, 98, 18), L"Status", bold, app::kText, kHeader);
  LabelStatus.set_name(L"LabelStatus");

  RestoreListBox.Create(h, R(kListLeft, kListTop, kWidth - 2 * kListLeft, 344), 40);
  RestoreListBox.set_name(L"RestoreListBox");
  RestoreListBox.on_draw = [this](HDC dc, const RECT& r, int index, bool selected) {
    RestoreListBoxDrawItem(dc, r, index, selected);
  };

  BackupBtn.Create(h, R(kListLeft, 386, 120, 30), L"FullBackup", [this] { BackupBtnClick(); });
  BackupBtn.set_name(L"BackupBtn");
  RestoreBtn.Create(h, R(kListLeft + 130, 386, 100, 30), L"Restore", [this] { RestoreBtnClick(); });
  RestoreBtn.set_name(L"RestoreBtn");
  RemoveBtn.Create(h, R(kListLeft + 240, 386, 100, 30), L"Remove", [this] { RemoveBtnClick(); });
  RemoveBtn.set_name(L"RemoveBtn");
  FormShow();
  return true;
}

void TRegBackupForm::ClearIcons() {
  for (HICON icon : icons_)
    if (icon) DestroyIcon(icon);
  icons_.clear();
}

void TRegBackupForm::FormShow() {
  entries_ = LoadBackupList(ctx_.machine);
  RestoreListBox.Clear();
  ClearIcons();
  for (const auto& e : entries_) {
    // The icon of the file's type, looked up by name without opening the file.
    SHFILEINFOW info{};
    SHGetFileInfoW(W(e.FilePath).c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES);
    icons_.push_back(info.hIcon);
    RestoreListBox.AddItem(L"");
  }
  RestoreListBox.Invalidate();
}

void TRegBackupForm::BackupBtnClick() {
  if (operation_.busy()) return;
  changes::FullExportResult result;
  {
    auto wait = app::ShowWaitHint(MainWindow(), W(kWaitText));
    result = operation_.Run({}, [this](ui::PumpingProgress& progress) {
      return MakeFullBackup(ctx_.machine, progress);
    });
  }
  if (!hwnd()) return;
  if (result.ok())
    FormShow();
  else
    ui::ShowMessage(MainWindow(), W(kBackupFailedText), MB_OK | MB_ICONWARNING);
}

void TRegBackupForm::RestoreBtnClick() {
  if (operation_.busy()) return;
  const int index = RestoreListBox.selected();
  if (index < 0 || index >= static_cast<int>(entries_.size())) {
    ui::ShowMessage(MainWindow(), W(kSelectFirstText));
    return;
  }
  if (ui::ShowMessage(MainWindow(), W(kRestoreQuestion), MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  RestoreOutcome outcome;
  {
    auto wait = app::ShowWaitHint(MainWindow(), W(kWaitText));
    const std::string file = entries_[index].FilePath;
    outcome = operation_.Run({}, [this, &file](ui::PumpingProgress& progress) {
      return RestoreBackup(ctx_.machine, file, progress);
    });
  }
  if (!hwnd()) return;
  ui::ShowMessage(MainWindow(), W(outcome.message),
                  MB_OK | (outcome.ok ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void TRegBackupForm::RemoveBtnClick() {
  if (operation_.busy()) return;
  const int index = RestoreListBox.selected();
  if (index < 0 || index >= static_cast<int>(entries_.size())) {
    ui::ShowMessage(MainWindow(), W(kSelectFirstText));
    return;
  }
  if (ui::ShowMessage(MainWindow(), W(kRemoveQuestion),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  switch (RemoveBackup(ctx_.machine.files, entries_[index].FilePath)) {
    case RemoveOutcome::Removed:
      FormShow();
      break;
    case RemoveOutcome::Failed:
      ui::ShowMessage(MainWindow(), W(kRemoveFailedText), MB_OK | MB_ICONWARNING);
      break;
    case RemoveOutcome::Missing:  // deleted outside the program: nothing to do
      break;
  }
}

void TRegBackupForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

RECT TRegBackupForm::Under(const ui::Label& label, const RECT& row, int top, int height) const {
  const int d = dpi();
  const RECT& l = label.design_rect();
  return RECT{row.left + MulDiv(l.left - kListLeft, d, 96), row.top + MulDiv(top, d, 96),
              row.left + MulDiv(l.right - kListLeft, d, 96), row.top + MulDiv(top + height, d, 96)};
}

void TRegBackupForm::RestoreListBoxDrawItem(HDC dc, const RECT& r, int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const TBackupData& e = entries_[index];
  const int d = dpi();
  auto px = [d](int design) { return MulDiv(design, d, 96); };
  ui::FillSolid(dc, r, selected ? kSelectedRow : (index % 2 ? app::kWhite : kEvenRow));
  const RECT line{r.left, r.bottom - px(2), r.right, r.bottom - px(2) + 1};
  ui::FillSolid(dc, line, kRowLine);
  if (index < static_cast<int>(icons_.size()) && icons_[index])
    DrawIconEx(dc, r.left + px(8), r.top + px(4), icons_[index], px(32), px(32), 0, nullptr,
               DI_NORMAL);

  const ui::FontSpec bold = ui::UiFont(9, true), plain = ui::UiFont(9);
  const UINT left = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  const UINT centre = DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  // The date in its short form: the long one is wider than its column.
  const RECT date{r.left + px(48), r.top + px(6), r.left + px(308), r.top + px(20)};
  ui::DrawTextIn(dc, W(app::ShortDateTimeText(e.Created)), date, bold, d, app::kBlack, left);
  ui::DrawTextIn(dc, W(e.SizeText), Under(LabelSize, r, 6, 14), bold, d, app::kBlack, centre);
  ui::DrawTextIn(dc, W(e.TypeText), Under(LabelType, r, 6, 14), bold, d, app::kBlack, centre);
  const RECT folder{r.left + px(48), r.top + px(20), r.left + px(308), r.top + px(36)};
  ui::DrawTextIn(dc, W(e.Folder), folder, plain, d, app::kBlack, DT_PATH_ELLIPSIS | left);
  if (e.WasRestored) {
    // "Restored" in the colour of done, on the day it was.
    ui::DrawTextIn(dc, L"Restored", Under(LabelStatus, r, 6, 14), bold, d, app::kDoneGreen, centre);
    ui::DrawTextIn(dc, W(app::ShortDayText(e.Restored)), Under(LabelStatus, r, 20, 14), plain, d,
                   app::kBlack, centre);
  }
}

}  // namespace corvane::backup
