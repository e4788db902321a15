/*
 * Builds the Startup Manager window: a read-only explanation box, a two-page tab control holding
 * the startup list and the restore list, and four picture buttons along the bottom. The startup
 * list draws every cell from StartupListModel, which Refresh reloads from the StartupManager after
 * each Disable, Enable or Remove. The restore list keeps its own rows and a parallel vector of
 * check flags, both rebuilt from the manager each time that page is shown. Switching pages also
 * swaps the visible buttons, so only the actions that fit the page can be clicked. CreateIn must
 * run before any handler, since it creates the controls, prepares the manager and shows the first
 * page.
 */
#include "managers/gui/startup_manager_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::managers {
namespace {

using ui::R;

// The lists sit in the body with 8-pixel margins, so they are 630 - 16 = 614 wide and 310 - 31 -
// 12 = 267 high.
constexpr int kWidth = 630, kHeight = 426;
constexpr int kBodyTop = 68, kBodyHeight = 310;
constexpr int kListWidth = kWidth - 16, kListHeight = kBodyHeight - 31 - 12;
// Name holds a program name of some 25 letters beside its expand mark.
constexpr int kNameWidth = 200, kStatusWidth = 80;
// Just below the body, which ends at 68 + 310 = 378; the 30-pixel buttons end at 416, inside the
// 426-pixel window.
constexpr int kButtonsTop = 386;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

}  // namespace

// A read-only multiline EDIT control; the text is copied into a std::wstring because a string_view
// need not end in a NUL and c_str needs one.
bool TStartupManagerForm::Memo::Create(HWND parent, const RECT& design, std::wstring_view text) {
  return CreateControl(parent, design, L"EDIT",
                       WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0,
                       std::wstring(text).c_str());
}

// The manager works on the context's machine; the two tabs are named by resource keys and
// captions.
TStartupManagerForm::TStartupManagerForm(app::AppContext& ctx)
    : ctx_(ctx),
      manager_(ctx.machine),
      tabs_(ctx.resources, {{{L"StartupListTab", L"Startup List", L"StartupListPage"},
                             {L"RestoreListTab", L"Restore List", L"RestoreListPage"}}}) {}

TStartupManagerForm::~TStartupManagerForm() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeStartupManagerForm(app::AppContext& ctx) {
  return std::make_unique<TStartupManagerForm>(ctx);
}

// Creation order matters: the body panel must exist before the tabs placed in it, and each tab
// page before the list created on it.
bool TStartupManagerForm::CreateIn(HWND host) {
  if (!Create(host, R(0, 0, kWidth, kHeight), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT, W(kStartupCaption).c_str()))
    return false;
  set_name(L"TStartupManagerForm");
  HWND h = hwnd();
  ExplanationMemo.Create(h, R(8, 4, kListWidth, 62), W(kStartupExplanation));
  ExplanationMemo.set_name(L"ExplanationMemo");
  body_.Create(h, R(0, kBodyTop, kWidth, kBodyHeight), app::kPage);
  body_.set_name(L"StartupNotebook");
  tabs_.Create(body_.hwnd(), kWidth, kBodyHeight, app::kPage, 100);
  // Page 0 is the startup list; any other index is the restore list.
  tabs_.on_switch = [this](int tab) {
    if (tab == 0)
      StartupListTabClick();
    else
      RestoreListTabClick();
  };

  StartupListView.Create(tabs_.page(0).hwnd(), R(8, 6, kListWidth, kListHeight), true);
  StartupListView.set_name(L"StartupListView");
  StartupListView.AddColumn(L"Name", kNameWidth);
  // The Path column takes what is left after Name, Status and 20 pixels: 614 - 200 - 80 - 20 =
  // 314.
  StartupListView.AddColumn(L"Path", kListWidth - kNameWidth - kStatusWidth - 20);
  StartupListView.AddColumn(L"Status", kStatusWidth, LVCFMT_CENTER);
  // Detail rows are pushed right by six spaces, and expandable rows carry a [-] or [+] mark by
  // their name, so the tree shows in a flat list.
  StartupListView.text_of = [this](int row, int column) -> std::wstring {
    std::string text = model_.Text(row, column);
    if (column == 0 && model_.IsDetail(row)) return L"      " + W(text);
    if (column == 0 && model_.Expandable(row))
      return (model_.Expanded(row) ? L"[-] " : L"[+] ") + W(text);
    return W(text);
  };
  StartupListView.checked_of = [this](int row) { return model_.Marked(row); };
  StartupListView.on_toggle = [this](int row) { model_.ToggleMark(row); };
  // Opening or closing details adds or drops rows, so the row count must be set again after the
  // toggle.
  StartupListView.on_double_click = [this](int row) {
    model_.ToggleDetails(row);
    StartupListView.SetRowCount(model_.row_count());
  };
  StartupListView.on_key = [this](WORD key) { return ListKey(key); };

  // The first column has no text; the Info column gets 614 - 30 - 200 - 20 = 364 pixels. The
  // lambdas index restore_rows_ directly, so the row count given to SetRows must match its size.
  ListRestore.Create(tabs_.page(1).hwnd(), R(8, 6, kListWidth, kListHeight),
                     {{L"", 30, [](int) { return std::wstring(); }},
                      {L"Name", 200, [this](int row) { return W(restore_rows_[row].name); }},
                      {L"Info", kListWidth - 30 - 200 - 20,
                       [this](int row) { return W(restore_rows_[row].info); }}});
  ListRestore.set_name(L"ListRestore");
  // restore_checked_ is kept the same length as restore_rows_ by RebuildRestoreList.
  ListRestore.is_checked = [this](int row) { return restore_checked_[row]; };
  ListRestore.on_check_clicked = [this](int row) {
    restore_checked_[row] = !restore_checked_[row];
  };

  struct Button {
    ui::PictureButton& button;
    const wchar_t* name;
    const wchar_t* picture;
    int x, width;
    void (TStartupManagerForm::*click)();
  };
  const Button buttons[] = {
      {DeleteItemBtn, L"DeleteItemBtn", L"DisableSelect", 8, 100,
       &TStartupManagerForm::DeleteItemBtnClick},
      {OpenPathBtn, L"OpenPathBtn", L"EnableSelect", 116, 100,
       &TStartupManagerForm::OpenPathBtnClick},
      {BtRemove, L"BtRemove", L"RemoveSelect", 224, 100, &TStartupManagerForm::BtRemoveClick},
      {RestoreBtn, L"RestoreBtn", L"RestoreItem", 8, 120, &TStartupManagerForm::RestoreBtnClick},
  };
  for (const Button& b : buttons) {
    // The member pointer is copied out so the lambda holds it by value; b refers into a local
    // array that is gone once CreateIn returns.
    auto click = b.click;
    b.button.Create(h, R(b.x, kButtonsTop, b.width, 30), b.picture,
                    [this, click] { (this->*click)(); });
    b.button.set_name(b.name);
  }
  // The memory files and their folders are there before anything is done.
  manager_.Prepare();
  FormShow();
  return true;
}

void TStartupManagerForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TStartupManagerForm::FormShow() {
  tabs_.Show(0);
  StartupListTabClick();
}

void TStartupManagerForm::ShowButtons(bool startup_page) {
  for (ui::PictureButton* b : {&DeleteItemBtn, &OpenPathBtn, &BtRemove}) b->Show(startup_page);
  RestoreBtn.Show(!startup_page);
}

// Refresh runs on every visit to the page, so the list always shows the machine as it is now.
void TStartupManagerForm::StartupListTabClick() {
  if (tabs_.current() != 0) tabs_.Show(0);
  ShowButtons(true);
  Refresh();
}

void TStartupManagerForm::RestoreListTabClick() {
  if (tabs_.current() != 1) tabs_.Show(1);
  ShowButtons(false);
  RebuildRestoreList();
}

// An empty message means every outcome was done, and no box is shown.
void TStartupManagerForm::ShowFailures(const std::vector<StartupOutcome>& outcomes) {
  if (const std::string text = FailureMessage(outcomes); !text.empty())
    ui::ShowMessage(MainWindow(), W(text), MB_OK | MB_ICONWARNING);
}

void TStartupManagerForm::Refresh() {
  model_.Load(manager_.List());
  StartupListView.SetRowCount(model_.row_count());
  StartupListView.RedrawRows();
}

void TStartupManagerForm::RebuildRestoreList() {
  restore_rows_ = manager_.RestoreList();
  // Every rebuild clears all checks, so marks never carry over to the new rows.
  restore_checked_.assign(restore_rows_.size(), false);
  ListRestore.SetRows(static_cast<int>(restore_rows_.size()));
  ListRestore.RedrawRows();
}

// Rows outside the list are ignored.
void TStartupManagerForm::SetRestoreChecked(int row, bool checked) {
  if (row >= 0 && row < static_cast<int>(restore_checked_.size())) restore_checked_[row] = checked;
}

bool TStartupManagerForm::ListKey(WORD key) {
  const int row = StartupListView.selected();
  // With nothing selected the key is left to the list view.
  if (row < 0) return false;
  switch (key) {
    case VK_SPACE:
      model_.ToggleMark(row);
      StartupListView.RedrawRows();
      return true;
    case VK_RIGHT:
    case VK_ADD:
    case VK_LEFT:
    case VK_SUBTRACT: {
      // Right or + asks for details open, Left or - for closed; a row that cannot expand, or is
      // already as asked, returns false so the list view handles the key itself.
      const bool open = key == VK_RIGHT || key == VK_ADD;
      if (!model_.Expandable(row) || model_.Expanded(row) == open) return false;
      model_.ToggleDetails(row);
      StartupListView.SetRowCount(model_.row_count());
      return true;
    }
    default:
      return false;
  }
}

// The list is reloaded even when some rows failed, so it shows what did change.
void TStartupManagerForm::DeleteItemBtnClick() {
  ShowFailures(manager_.Disable(model_.MarkedEntries()));
  Refresh();
}

void TStartupManagerForm::OpenPathBtnClick() {
  ShowFailures(manager_.Enable(model_.MarkedEntries()));
  Refresh();
}

void TStartupManagerForm::BtRemoveClick() {
  // No is the default button, and any answer but Yes leaves everything untouched.
  if (ui::ShowMessage(MainWindow(), W(kRemoveStartupQuestion),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  ShowFailures(manager_.Remove(model_.MarkedEntries()));
  Refresh();
}

void TStartupManagerForm::RestoreBtnClick() {
  // Collects the checked rows in list order; the rebuild afterwards also clears every check.
  std::vector<RestoreRow> checked;
  for (size_t i = 0; i < restore_rows_.size(); ++i)
    if (restore_checked_[i]) checked.push_back(restore_rows_[i]);
  ShowFailures(manager_.Restore(checked));
  RebuildRestoreList();
}

}  // namespace corvane::managers
