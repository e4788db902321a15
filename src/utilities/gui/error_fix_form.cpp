/*
 * Shows ErrorFixModel's fixes in a checked list, with a memo holding the selected row's
 * description, and repairs the checked ones. FormCreate loads the list through LoadErrorFixList
 * and reports either the load error or how many lines were skipped. Clicks and Space both go
 * through listerrorMouseDown, where the model may ask for a warning before a row is checked.
 * RepairBtnClick runs model_.Repair in one call under a busy scope and reports the result.
 */
#include "utilities/gui/error_fix_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::utilities {
namespace {

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
// Left margin 8; the inner width is 630 - 16 = 614.
constexpr int kLeft = 8, kInner = kWidth - 16;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

// The edit control wants CR LF line ends.
std::wstring ForEdit(std::string_view text) {
  // A CR gets an LF added and every LF is dropped, so "a\rb" and "a\r\nb" both become "a\r\nb",
  // while a lone LF gives no line break.
  std::wstring out;
  for (wchar_t c : W(text)) {
    if (c == L'\n') continue;
    out += c;
    if (c == L'\r') out += L'\n';
  }
  return out;
}

}  // namespace

bool TErrorFixForm::Memo::Create(HWND parent, const RECT& design) {
  // A read-only multi-line EDIT with a vertical scroll bar and a sunken client edge.
  return CreateControl(
      parent, design, L"EDIT",
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
      WS_EX_CLIENTEDGE);
}

TErrorFixForm::TErrorFixForm(app::AppContext& ctx) : ctx_(ctx) {}

TErrorFixForm::~TErrorFixForm() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeErrorFixForm(app::AppContext& ctx) {
  return std::make_unique<TErrorFixForm>(ctx);
}

bool TErrorFixForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TErrorFixForm")) return false;
  HWND h = hwnd();
  abInstruction.Create(h, R(kLeft, 6, kInner, 18), W(kErrorFixInstruction), ui::UiFont(),
                       app::kText);
  abInstruction.set_name(L"abInstruction");

  listerror.Create(h, R(kLeft, 28, kInner, 226), true);
  listerror.set_name(L"listerror");
  // The column takes the list's width less 20, and less its frame, so that
  // no horizontal scroll bar is needed beside the vertical one.
  listerror.AddColumn(L"Error Info", kInner - 20 - 4);
  // Only column 0 has text: the row's caption.
  listerror.text_of = [this](int row, int column) -> std::wstring {
    if (column != 0 || row < 0 || row >= static_cast<int>(model_.rows().size())) return {};
    return W(model_.rows()[row].caption);
  };
  listerror.checked_of = [this](int row) {
    return row >= 0 && row < static_cast<int>(model_.rows().size()) && model_.rows()[row].checked;
  };
  // A click on a check goes through the same warning rule as the Space key.
  listerror.on_toggle = [this](int row) { listerrorMouseDown(row); };
  // Selecting a row puts its description in the memo.
  listerror.on_select = [this](int row) { listerrorSelectItem(row); };
  listerror.on_key = [this](WORD key) {
    const int row = listerror.selected();
    if (key != VK_SPACE || row < 0) return false;
    listerrorMouseDown(row);
    return true;
  };

  abDescription.Create(h, R(kLeft, 260, 300, 18), L"  Error description", ui::UiFont(9, true),
                       app::kText);
  MemoText.Create(h, R(kLeft, 280, kInner, 96));
  MemoText.set_name(L"MemoText");

  RepairBtn.Create(h, R(kLeft, 386, 100, 30), L"Repair", [this] { RepairBtnClick(); });
  RepairBtn.set_name(L"RepairBtn");
  cbSelectAll.Create(h, R(kLeft + 120, 391, 380, 20), W(kErrorFixSelectAll), app::kPage);
  cbSelectAll.set_name(L"cbSelectAll");
  cbSelectAll.on_change = [this] { cbSelectAllClick(); };
  // Loading runs last, once the list and memo it fills exist.
  FormCreate();
  return true;
}

void TErrorFixForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TErrorFixForm::ShowRows() {
  listerror.SetRowCount(static_cast<int>(model_.rows().size()));
  listerror.RedrawRows();
}

std::wstring TErrorFixForm::memo_text() const {
  // The buffer has room for the terminating null, then is cut to the real length; an empty edit
  // gives an empty string.
  const int length = GetWindowTextLengthW(MemoText.hwnd());
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(MemoText.hwnd(), text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void TErrorFixForm::FormCreate() {
  std::string error;
  // Even on failure, the rows are shown as the model holds them before the error appears.
  if (!LoadErrorFixList(ctx_.machine, model_, error)) {
    ShowRows();
    ui::ShowMessage(MainWindow(), W(error), MB_OK | MB_ICONERROR);
    return;
  }
  ShowRows();
  // The skipped-line count goes in the memo and stays there until a row is selected.
  if (model_.malformed_lines() > 0)
    SetWindowTextW(MemoText.hwnd(), ForEdit(std::to_string(model_.malformed_lines()) +
                                            " line(s) of \"" + std::string(kErrorListFile) +
                                            "\" are not in the form of a fix and were skipped.")
                                        .c_str());
}

void TErrorFixForm::listerrorSelectItem(int row) {
  // With no selection (row < 0), the memo is cleared.
  const std::string text = row < 0 ? std::string() : model_.Description(static_cast<size_t>(row));
  SetWindowTextW(MemoText.hwnd(), ForEdit(text).c_str());
}

void TErrorFixForm::listerrorMouseDown(int row) {
  if (row < 0 || row >= static_cast<int>(model_.rows().size())) return;
  // checking is the state the row would get; declining the warning leaves the row as it was.
  const bool checking = !model_.rows()[row].checked;
  if (model_.NeedsWarning(row, checking) &&
      ui::ShowMessage(MainWindow(), W(kBrowserReinstallWarning),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  model_.SetChecked(row, checking);
  listerror.RedrawRows();
}

void TErrorFixForm::cbSelectAllClick() {
  // The box's state goes to the model's SelectAll, with no warning dialog here.
  model_.SelectAll(cbSelectAll.checked());
  listerror.RedrawRows();
}

void TErrorFixForm::RepairBtnClick() {
  if (operation_.busy()) return;
  // The busy scope lasts through the repair and its report, so a second click returns at the
  // guard.
  ui::LongOperation::BusyScope busy(operation_);
  if (!model_.AnyChecked()) {
    ui::ShowMessage(MainWindow(), W(kErrorFixSelectMessage), MB_OK | MB_ICONWARNING);
    return;
  }
  const ErrorFixRun run = model_.Repair(ctx_.machine);
  // The icon is information only when every checked fix was applied.
  ui::ShowMessage(MainWindow(), W(run.Message()),
                  MB_OK | (run.AllApplied() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

}  // namespace corvane::utilities
