/*
 * Shows the installed programs with details of the selected one, and lets the user start a
 * program's uninstaller or drop its registration. ReadList loads records_ from the machine,
 * including Windows updates when that box is checked; ShowList sorts them, rebuilds icons_ in the
 * same order, clears the selection and resets the details. The list asks for text and icons by row
 * through callbacks, so records_ and icons_ must keep the same length and order. shown_icon_ owns
 * the large icon copied for the details and is freed before each replacement and in the
 * destructor.
 */
#include "managers/gui/installed_manage_form.h"

#include <shellapi.h>

#include "app/gui/palette.h"
#include "core/wide.h"
#include "managers/uninstall_actions.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::managers {
namespace {

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
// The list starts at x 8, so this leaves an 8-pixel margin on each side.
constexpr int kListWidth = kWidth - 16;
// The date column is wider than 90 so that "Sept. 15, 2001" fits the system font.
constexpr int kNameWidth = 230, kDateWidth = 100;
constexpr int kButtonsTop = 386;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

// With SHGFI_SYSICONINDEX the call returns the system image list itself; the path only has to
// exist, and the size flag picks the small or the large list.
HIMAGELIST SystemImageList(UINT size) {
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | size));
}

// The icon of a file type by its name alone: the file need not exist.
int SystemIconIndex(const std::string& path) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(W(path).c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                      SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
    return -1;
  // This index is into the system list, which is why the list control can draw it and why the same
  // index is looked up in the large list.
  return info.iIcon;
}

std::wstring Shown(const std::string& text) {
  // A placeholder publisher is shown blank in the list's column; the details panel sets the raw
  // text.
  return text == kNotAvailable ? std::wstring() : W(text);
}

}  // namespace

bool TInstalledManageForm::Picture::Create(HWND parent, const RECT& design) {
  return CreateControl(parent, design, L"STATIC", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 0, L"");
}

void TInstalledManageForm::Picture::SetIcon(HICON icon) {
  SendMessageW(hwnd(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

TInstalledManageForm::TInstalledManageForm(app::AppContext& ctx) : ctx_(ctx) {}

TInstalledManageForm::~TInstalledManageForm() {
  Destroy();
  // The window goes first, so the static control no longer shows the icon when it is freed.
  if (shown_icon_) DestroyIcon(shown_icon_);
}

std::unique_ptr<app::ToolWindow> MakeInstalledManageForm(app::AppContext& ctx) {
  return std::make_unique<TInstalledManageForm>(ctx);
}

bool TInstalledManageForm::CreateIn(HWND host) {
  if (!Create(host, R(0, 0, kWidth, kHeight), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT, W(kUninstallCaption).c_str()))
    return false;
  set_name(L"TInstalledManageForm");
  HWND h = hwnd();
  small_icons_ = SystemImageList(SHGFI_SMALLICON);
  large_icons_ = SystemImageList(SHGFI_LARGEICON);

  ListInstalled.Create(h, R(8, 6, kListWidth, 236));
  ListInstalled.set_name(L"ListInstalled");
  // The shell's image list is shared by every program: the list must not free it.
  SetWindowLongPtrW(ListInstalled.hwnd(), GWL_STYLE,
                    GetWindowLongPtrW(ListInstalled.hwnd(), GWL_STYLE) | LVS_SHAREIMAGELISTS);
  ListInstalled.AddColumn(L"Program Name", kNameWidth);
  ListInstalled.AddColumn(L"Install Date", kDateWidth, LVCFMT_CENTER);
  // With a 614-pixel list this leaves 614 - 230 - 100 - 20 = 264 pixels for the publisher.
  ListInstalled.AddColumn(L"Publisher", kListWidth - kNameWidth - kDateWidth - 20);
  // Without a system list the rows are shown without icons.
  if (small_icons_) ListInstalled.SetImageList(small_icons_);
  ListInstalled.text_of = [this](int row, int column) -> std::wstring {
    // Rows are checked because the control may ask for one the vectors no longer hold.
    if (row < 0 || row >= static_cast<int>(records_.size())) return {};
    const UninstallRecord& r = records_[row];
    if (column == 0) return W(r.DisplayName);
    if (column == 1) return W(InstallDateColumn(r));
    return Shown(r.Publisher);
  };
  // -1 marks a row with no icon, matching a failed SystemIconIndex.
  ListInstalled.image_of = [this](int row) {
    return row >= 0 && row < static_cast<int>(icons_.size()) ? icons_[row] : -1;
  };
  ListInstalled.on_select = [this](int row) { ListInstalledSelectItem(row); };
  ListInstalled.on_column_click = [this](int column) { ListInstalledColumnClick(column); };

  const COLORREF text = RGB(40, 40, 40);
  picApplicationIcon.Create(h, R(8, 252, 40, 40));
  picApplicationIcon.set_name(L"picApplicationIcon");
  abProgramName.Create(h, R(56, 252, 560, 20), W(kInstructionsTitle), ui::UiFont(10, true), text);
  abProgramName.set_name(L"abProgramName");
  abInstruction1.Create(h, R(56, 276, 560, 18), W(kInstructionFirst), ui::UiFont(), text);
  abInstruction1.set_name(L"abInstruction1");
  abInstruction2.Create(h, R(56, 294, 560, 18), W(kInstructionNext), ui::UiFont(), text);
  abInstruction2.set_name(L"abInstruction2");
  struct Pair {
    ui::Label& caption;
    ui::Label& value;
    const wchar_t* caption_text;
    const wchar_t* name;
    int y;
  };
  const Pair pairs[] = {{abVersionCaption, abVersion, L"Version", L"abVersion", 276},
                        {abPublisherCaption, abPublisher, L"Publisher", L"abPublisher", 294},
                        {abHomePageCaption, abHomePage, L"Home Page", L"abHomePage", 312}};
  for (const Pair& p : pairs) {
    // Only the value label gets a name; the caption label stays unnamed.
    p.caption.Create(h, R(56, p.y, 80, 18), p.caption_text, ui::UiFont(9, true), text);
    p.value.Create(h, R(140, p.y, 476, 18), L"", ui::UiFont(), text);
    p.value.set_name(p.name);
  }
  ShowWindowsUpdate.Create(h, R(8, 350, 220, 20), W(kShowWindowsUpdateText), app::kPage);
  ShowWindowsUpdate.set_name(L"ShowWindowsUpdate");
  ShowWindowsUpdate.on_change = [this] { ShowWindowsUpdateClick(); };

  struct Button {
    ui::PictureButton& button;
    const wchar_t* name;
    const wchar_t* picture;
    int x;
    void (TInstalledManageForm::*click)();
  };
  const Button buttons[] = {
      {RefreshBtn, L"RefreshBtn", L"Refresh", 8, &TInstalledManageForm::RefreshBtnClick},
      {UninstallBtn, L"UninstallBtn", L"Uninstall", 116, &TInstalledManageForm::UninstallBtnClick},
      {RemoveBtn, L"RemoveBtn", L"Remove", 224, &TInstalledManageForm::RemoveBtnClick},
  };
  for (const Button& b : buttons) {
    // The member pointer is copied into the lambda because the buttons array is local and gone
    // once CreateIn returns.
    auto click = b.click;
    b.button.Create(h, R(b.x, kButtonsTop, 100, 30), b.picture,
                    [this, click] { (this->*click)(); });
    b.button.set_name(b.name);
  }
  FormShow();
  return true;
}

void TInstalledManageForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TInstalledManageForm::ReadList() {
  // icons_ is stale after this until ShowList rebuilds it, so ShowList must follow before the list
  // draws.
  records_ = ReadUninstallList(ctx_.machine, ShowWindowsUpdate.checked());
}

void TInstalledManageForm::ShowList() {
  // Sorting comes before the icon pass so icons_ lines up with the sorted rows.
  SortUninstallList(records_, sort_.column, sort_.ascending);
  icons_.clear();
  for (const auto& r : records_) icons_.push_back(SystemIconIndex(r.IconPath));
  // The selection is dropped first so no old row index outlives the new contents.
  ListInstalled.Select(-1);
  ListInstalled.SetRowCount(static_cast<int>(records_.size()));
  ListInstalled.RedrawRows();
  ClearDetails();
}

void TInstalledManageForm::FormShow() {
  ReadList();
  // Opening resets the sort to its default, while Refresh keeps the user's current sort.
  sort_ = UninstallSort{};
  ShowList();
}

void TInstalledManageForm::RefreshBtnClick() {
  ReadList();
  ShowList();
}

void TInstalledManageForm::ShowWindowsUpdateClick() {
  // The Windows-update filter is applied while reading, so toggling it has to re-read the list.
  RefreshBtnClick();
}

void TInstalledManageForm::ListInstalledColumnClick(int column) {
  // Only the three columns added in CreateIn can be sorted.
  if (column < 0 || column > 2) return;
  sort_.Click(static_cast<UninstallColumn>(column));
  ShowList();
}

void TInstalledManageForm::ClearDetails() {
  if (shown_icon_) DestroyIcon(shown_icon_);
  shown_icon_ = nullptr;
  // The program's own icon is loaded, not copied, so it is not kept in shown_icon_ and is never
  // destroyed.
  picApplicationIcon.SetIcon(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
  abProgramName.SetText(W(kInstructionsTitle));
  for (ui::Label* l : {&abInstruction1, &abInstruction2}) l->Show(true);
  for (ui::Label* l : {&abVersion, &abPublisher, &abHomePage}) l->SetText(L"");
  for (ui::Label* l : {&abVersionCaption, &abPublisherCaption, &abHomePageCaption, &abVersion,
                       &abPublisher, &abHomePage})
    l->Show(false);
}

void TInstalledManageForm::ListInstalledSelectItem(int row) {
  if (row < 0 || row >= static_cast<int>(records_.size())) {
    ClearDetails();
    return;
  }
  const UninstallRecord& r = records_[row];
  if (shown_icon_) DestroyIcon(shown_icon_);
  // ImageList_GetIcon makes a new icon that the form must destroy, hence shown_icon_; a negative
  // index or no large list leaves the picture empty.
  shown_icon_ = large_icons_ && icons_[row] >= 0
                    ? ImageList_GetIcon(large_icons_, icons_[row], ILD_NORMAL)
                    : nullptr;
  picApplicationIcon.SetIcon(shown_icon_);
  abProgramName.SetText(W(r.DisplayName));
  for (ui::Label* l : {&abInstruction1, &abInstruction2}) l->Show(false);
  abVersion.SetText(W(r.Version));
  abPublisher.SetText(W(r.Publisher));
  abHomePage.SetText(W(r.URLInfoAbout));
  for (ui::Label* l : {&abVersionCaption, &abPublisherCaption, &abHomePageCaption, &abVersion,
                       &abPublisher, &abHomePage})
    l->Show(true);
}

void TInstalledManageForm::UninstallBtnClick() {
  const int row = ListInstalled.selected();
  if (row < 0 || row >= static_cast<int>(records_.size())) {
    ui::ShowMessage(MainWindow(), W(kSelectOneText), MB_OK | MB_ICONWARNING);
    return;
  }
  // A missing uninstaller is said so, with Remove offered in its place.
  const std::string missing = MissingUninstaller(ctx_.machine, records_[row]);
  // An empty result means the uninstaller was found.
  if (!missing.empty()) {
    // No is the default button, so pressing Enter keeps the registration.
    if (ui::ShowMessage(MainWindow(), W(MissingUninstallerQuestion(records_[row], missing)),
                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
      RemoveRow(row);
    return;
  }
  // Started and not waited for; the list stays as it is.
  const changes::ChangeOutcome started = StartUninstaller(ctx_.machine, records_[row]);
  if (!started.succeeded())
    ui::ShowMessage(MainWindow(),
                    L"The uninstaller of \"" + W(records_[row].DisplayName) +
                        L"\" could not be started: " + W(started.text),
                    MB_OK | MB_ICONWARNING);
}

void TInstalledManageForm::RemoveBtnClick() {
  const int row = ListInstalled.selected();
  if (row < 0 || row >= static_cast<int>(records_.size())) {
    ui::ShowMessage(MainWindow(), W(kSelectOneText), MB_OK | MB_ICONWARNING);
    return;
  }
  if (ui::ShowMessage(MainWindow(), W(RemoveProgramQuestion(records_[row].DisplayName)),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  RemoveRow(row);
}

// Removal succeeds or fails for this one row; only on success do the vectors and the list change.
void TInstalledManageForm::RemoveRow(int row) {
  const auto result = RemoveProgramRegistration(ctx_.machine, records_[row]);
  if (!result.removed) {
    // Without its backup nothing was removed: say why, as the row stays.
    if (result.backup.empty())
      ui::ShowMessage(MainWindow(), L"The registration was not removed: " + W(result.error),
                      MB_OK | MB_ICONWARNING);
    return;
  }
  // Both vectors are erased at the same index to keep them parallel.
  records_.erase(records_.begin() + row);
  icons_.erase(icons_.begin() + row);
  // Deselecting before shrinking keeps the selection from pointing past the new end.
  ListInstalled.Select(-1);
  ListInstalled.SetRowCount(static_cast<int>(records_.size()));
  ListInstalled.RedrawRows();
  ClearDetails();
}

}  // namespace corvane::managers
