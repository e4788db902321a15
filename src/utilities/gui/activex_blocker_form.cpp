/*
 * Builds a page that lists known ActiveX controls with their status, lets the user tick rows, and
 * applies Lock or Unlock to them. CreateIn lays out the controls and posts a private message. Its
 * handler runs LoadList, which fetches the code list when needed (FormCreate) and then reads it
 * into rows_ (FormShow). The list view keeps no data of its own: its callbacks read rows_ by
 * index, so rows_ must be replaced before SetRowCount and RedrawRows. download_error_, set by
 * FormCreate, decides whether LoadList shows the notice and the retry link, whose click runs the
 * same path again.
 */
#include "utilities/gui/activex_blocker_form.h"

#include "app/gui/palette.h"
#include "app/gui/wait_hint.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::utilities {
namespace {

using ui::R;

// A private message id in the WM_APP range. HandleMessage answers it by loading the list.
constexpr UINT kLoadListMessage = WM_APP + 31;

constexpr int kWidth = 630, kHeight = 426;
// The list spans the page less 8 px on each side: 630 - 16 = 614.
constexpr int kListWidth = kWidth - 16;
// The CLSID column gets what is left: 614 - 180 - 80 - 20 = 334.
constexpr int kNameWidth = 180, kStatusWidth = 80;
constexpr int kButtonsTop = 386;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

}  // namespace

TFormMalignant::TFormMalignant(app::AppContext& ctx) : ctx_(ctx) {}

// Destroy runs in the body, so the window goes while rows_ and the members read by the
// `this`-capturing callbacks still exist.
TFormMalignant::~TFormMalignant() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeActiveXBlockerForm(app::AppContext& ctx) {
  return std::make_unique<TFormMalignant>(ctx);
}

bool TFormMalignant::CreateIn(HWND host) {
  // When the page cannot be created, no control is made and the load message is never posted.
  if (!CreatePage(host, kWidth, kHeight, L"TFormMalignant")) return false;
  HWND h = hwnd();

  abHeading.Create(h, R(8, 6, kListWidth, 20), W(kBlockerHeading), ui::UiFont(10, true),
                   app::kText);
  abExplanation.Create(h, R(8, 28, kListWidth, 46), W(kBlockerExplanation), ui::UiFont(),
                       app::kMuted);

  ListActiveX.Create(h, R(8, 78, kListWidth, 270), true);
  ListActiveX.set_name(L"ListActiveX");
  ListActiveX.AddColumn(L"Object Name", kNameWidth);
  ListActiveX.AddColumn(L"CLSID", kListWidth - kNameWidth - kStatusWidth - 20);
  ListActiveX.AddColumn(L"Status", kStatusWidth, LVCFMT_CENTER);
  // Column 0 shows the name, column 1 the class id, and any other column the status text; rows
  // outside rows_ give empty text.
  ListActiveX.text_of = [this](int row, int column) -> std::wstring {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const ActiveXRow& r = rows_[row];
    return W(column == 0   ? r.entry.name
             : column == 1 ? r.entry.class_id
                           : std::string(StatusText(r)));
  };
  ListActiveX.checked_of = [this](int row) {
    return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[row].checked;
  };
  // SetChecked redraws the rows but leaves the warning label as it is.
  ListActiveX.on_toggle = [this](int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) SetChecked(row, !rows_[row].checked);
  };

  LabelWarning.Create(h, R(8, 354, 420, 20), L"", ui::UiFont(9, true), app::kFaultRed);
  LabelWarning.set_name(L"LabelWarning");
  LabelWarning.Show(false);
  ChkList.Create(h, R(440, 354, 180, 20), L"Select All", app::kPage);
  ChkList.set_name(L"ChkList");
  // ChkList gives every row its own state.
  ChkList.on_change = [this] { ChkListClick(); };

  LockActiveXBtn.Create(h, R(8, kButtonsTop, 100, 30), L"Lock", [this] { LockActiveXBtnClick(); });
  LockActiveXBtn.set_name(L"LockActiveXBtn");
  UnLockActiveXBtn.Create(h, R(116, kButtonsTop, 100, 30), L"UnLock",
                          [this] { UnLockActiveXBtnClick(); });
  UnLockActiveXBtn.set_name(L"UnLockActiveXBtn");

  // Under the list when the download failed: what happened and a retry.
  LabelNotice.Create(h, R(8, 354, 330, 20), L"", ui::UiFont(9, true), app::kFailedRed,
                     DT_LEFT | DT_TOP | DT_SINGLELINE);
  LabelNotice.set_name(L"LabelNotice");
  LabelNotice.Show(false);
  RetryLink.Create(h, R(342, 354, 90, 20), L"Try again", ui::UiFont(9, true), app::kLink,
                   DT_LEFT | DT_TOP | DT_SINGLELINE);
  RetryLink.set_name(L"RetryLink");
  // Retry runs the same LoadList path as the first load, including the wait hint and the error
  // box.
  RetryLink.SetOnClick([this] { LoadList(); }, true);
  RetryLink.Show(false);

  // The list is fetched once the window is up, so a download's wait and its
  // error show over this tool, not over the one before it.
  PostMessageW(h, kLoadListMessage, 0, 0);
  return true;
}

LRESULT TFormMalignant::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Answers the message posted at the end of CreateIn; every other message goes to the base
  // window.
  if (msg == kLoadListMessage) {
    LoadList();
    return 0;
  }
  return ToolWindow::HandleMessage(msg, wp, lp);
}

void TFormMalignant::LoadList() {
  // The notice is hidden first, so a retry that succeeds leaves it hidden.
  LabelNotice.Show(false);
  RetryLink.Show(false);
  FormCreate();
  FormShow();
  // The notice needs both no rows and a failed download; a failed download that still left an
  // older list shows the rows and only the message box.
  if (rows_.empty() && !download_error_.empty()) {
    LabelNotice.SetText(L"The list could not be downloaded.");
    LabelNotice.Show(true);
    RetryLink.Show(true);
  }
}

void TFormMalignant::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TFormMalignant::FormCreate() {
  CodeDownload download;
  {
    // Shown only while a download really runs.
    const std::string code =
        platform::JoinPath(ctx_.machine.system.ProgramDirectory(), kCodeListFile);
    std::unique_ptr<app::TExHintForm> hint;
    // A missing file gives no size, and value_or(0) makes that 0, so the hint appears when the
    // file is missing or empty. It lives only until the block ends, right after EnsureCodeList
    // returns.
    if (!ctx_.machine.files.FileSize(code).value_or(0))
      hint = app::ShowWaitHint(MainWindow(), W(kDownloadWaitText));
    download = EnsureCodeList(ctx_.machine, ctx_.http, ctx_.config);
  }
  // A success clears the error, so an earlier failure's notice does not come back.
  download_error_ = download.ok ? std::string() : download.error;
  if (!download.ok)
    ui::ShowMessage(MainWindow(), W(std::string(kDownloadFailedText) + ":\r" + download.error),
                    MB_OK | MB_ICONWARNING);
}

void TFormMalignant::FormShow() {
  const CodeList list = LoadCodeList(ctx_.machine);
  // Rows are rebuilt from the list entries and the registry, and every earlier tick is lost.
  rows_ = ActiveXRows(ctx_.machine.registry, list.entries);
  ShowRows();
  // A read error is shown only when the file exists; a missing file after a failed download was
  // already reported by FormCreate.
  if (list.read && list.skipped > 0)
    ui::ShowMessage(MainWindow(),
                    std::to_wstring(list.skipped) +
                        L" lines of the list of known ActiveX controls name no class id and were "
                        L"skipped.",
                    MB_OK | MB_ICONWARNING);
  else if (!list.read && !list.error.empty() &&
           ctx_.machine.files.Exists(
               platform::JoinPath(ctx_.machine.system.ProgramDirectory(), kCodeListFile)))
    ui::ShowMessage(MainWindow(), W(list.error), MB_OK | MB_ICONWARNING);
}

void TFormMalignant::ShowRows() {
  ListActiveX.SetRowCount(static_cast<int>(rows_.size()));
  ListActiveX.RedrawRows();
  // An empty warning hides the label.
  const std::string warning = ActiveXWarning(rows_);
  LabelWarning.SetText(W(warning));
  LabelWarning.Show(!warning.empty());
}

void TFormMalignant::SetChecked(int row, bool checked) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[row].checked = checked;
  ListActiveX.RedrawRows();
}

void TFormMalignant::ChkListClick() {
  // Every row takes the box's state; with no rows, this only redraws.
  for (auto& row : rows_) row.checked = ChkList.checked();
  ListActiveX.RedrawRows();
}

void TFormMalignant::Apply(bool lock) {
  const ActiveXApplyResult result = ApplyKillBits(ctx_.machine, rows_, lock);
  // ShowRows refreshes the statuses and the warning after the kill bits change.
  ShowRows();
  // The icon is information only when the backup worked and no row failed.
  const bool clean = result.backup_ok && result.failures.empty();
  ui::ShowMessage(MainWindow(), W(ActiveXApplyMessage(result, lock)),
                  MB_OK | (clean ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void TFormMalignant::LockActiveXBtnClick() {
  // Lock and Unlock differ only in the flag passed to Apply.
  Apply(true);
}

void TFormMalignant::UnLockActiveXBtnClick() {
  Apply(false);
}

}  // namespace corvane::utilities
