/*
 * A two-page tool. The first page lists IE extension entries, filtered by three category boxes,
 * for removal; the second lists registry backups to restore or delete. ShowPage switches which set
 * of controls is visible, and on_restore_page_ records the current page. LoadList rebuilds
 * plugins_ from the registry with the category flags; LoadBackupList rebuilds backups_. Both pages
 * use the same area and button places, so ShowPage alone keeps them apart. Removing entries,
 * restoring a backup and deleting one each end by reloading the list they touched.
 */
#include "utilities/gui/ie_plugins_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"
#include "utilities/ie_plugins_import.h"

namespace corvane::utilities {
namespace {

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
constexpr int kListWidth = kWidth - 16;
// The entries column gets 614 - 24 - 200 - 20 = 370 px.
constexpr int kCheckWidth = 24, kNameWidth = 200, kTimeWidth = 160;
constexpr int kButtonsTop = 386;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

}  // namespace

TFormIePlugins::TFormIePlugins(app::AppContext& ctx) : ctx_(ctx) {}

TFormIePlugins::~TFormIePlugins() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeIePluginsForm(app::AppContext& ctx) {
  return std::make_unique<TFormIePlugins>(ctx);
}

bool TFormIePlugins::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TFormIePlugins")) return false;
  HWND h = hwnd();

  // The table lets one loop create the three boxes alike.
  struct Category {
    ui::CheckBox& box;
    const wchar_t* name;
    const wchar_t* caption;
    int x, width;  // the boxes lie side by side, none over the next
  };
  // The boxes span 8-148, 160-260 and 280-420.
  const Category categories[] = {
      {CkMenuExtension, L"CkMenuExtension", L"Menu Extensions", 8, 140},
      {CkToolBar, L"CkToolBar", L"Toolbar", 160, 100},
      {CkExplorerBars, L"CkExplorerBars", L"Explorer Bars", 280, 140},
  };
  for (const Category& c : categories) {
    c.box.Create(h, R(c.x, 6, c.width, 20), c.caption, app::kPage);
    c.box.set_name(c.name);
    // All categories start ticked, so the first load lists every kind.
    c.box.SetChecked(true);
    // Any category change reloads the list, which drops the current checks.
    c.box.on_change = [this] { CategoryClick(); };
  }

  IEItemListView.Create(h, R(8, 32, kListWidth, 310), true);
  IEItemListView.set_name(L"IEItemListView");
  IEItemListView.AddColumn(L"", kCheckWidth);
  IEItemListView.AddColumn(L"Name", kNameWidth);
  IEItemListView.AddColumn(L"Registry Entries", kListWidth - kCheckWidth - kNameWidth - 20);
  IEItemListView.text_of = [this](int row, int column) -> std::wstring {
    // Column 0 has no text; columns 1 and 2 map to IePluginRowTexts entries 0 and 1, so column 2
    // shows texts[1].
    if (row < 0 || row >= plugins_.Count() || column == 0) return {};
    const auto texts = IePluginRowTexts(plugins_.Items(row).Content);
    return W(texts[static_cast<size_t>(column - 1)]);
  };
  IEItemListView.checked_of = [this](int row) {
    // Any nonzero Selected counts as checked; a toggle sets it to the opposite.
    return row >= 0 && row < plugins_.Count() && plugins_.Items(row).Content.Selected != 0;
  };
  IEItemListView.on_toggle = [this](int row) {
    if (row >= 0 && row < plugins_.Count())
      SetChecked(row, plugins_.Items(row).Content.Selected == 0);
  };

  // Lies over the category boxes and the entry list; ShowPage shows one page or the other.
  IEBackupListView.Create(h, R(8, 6, kListWidth, 360));
  IEBackupListView.set_name(L"IEBackupListView");
  IEBackupListView.AddColumn(L"Backup Time", kTimeWidth);
  IEBackupListView.AddColumn(L"Backup File Name", kListWidth - kTimeWidth - 20);
  IEBackupListView.text_of = [this](int row, int column) -> std::wstring {
    if (row < 0 || row >= static_cast<int>(backups_.size())) return {};
    return W(column == 0 ? backups_[row].time_text : backups_[row].file);
  };
  // The clicked row is ignored; IEBackupListViewDblClick uses the current selection.
  IEBackupListView.on_double_click = [this](int) { IEBackupListViewDblClick(); };

  cbSelectAll.Create(h, R(8, 352, 120, 20), L"Select All", app::kPage);
  cbSelectAll.set_name(L"cbSelectAll");
  cbSelectAll.on_change = [this] { cbSelectAllClick(); };

  struct Button {
    ui::PictureButton& button;
    const wchar_t* name;
    const wchar_t* picture;
    int x, width;
    void (TFormIePlugins::*click)();
  };
  const Button buttons[] = {
      {RemoveCheckedBtn, L"RemoveCheckedBtn", L"Remove", 8, 100,
       &TFormIePlugins::RemoveCheckedBtnClick},
      {GoRestoreBtn, L"GoRestoreBtn", L"RestoreItem", 116, 120, &TFormIePlugins::GoRestoreBtnClick},
      {RestoreBtn, L"RestoreBtn", L"Restore", 8, 100, &TFormIePlugins::RestoreBtnClick},
      {RemoveBackupBtn, L"RemoveBackupBtn", L"Remove", 116, 100,
       &TFormIePlugins::RemoveBackupBtnClick},
      {BackBtn, L"BackBtn", L"Back", 224, 100, &TFormIePlugins::BackBtnClick},
  };
  for (const Button& b : buttons) {
    // buttons is local to CreateIn, so each lambda copies the member pointer instead of keeping b.
    auto click = b.click;
    b.button.Create(h, R(b.x, kButtonsTop, b.width, 30), b.picture,
                    [this, click] { (this->*click)(); });
    b.button.set_name(b.name);
  }
  FormShow();
  return true;
}

void TFormIePlugins::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TFormIePlugins::FormShow() {
  // The tool always opens on the entry page.
  ShowPage(false);
  LoadList();
}

void TFormIePlugins::ShowPage(bool restore) {
  on_restore_page_ = restore;
  for (ui::Window* w : std::initializer_list<ui::Window*>{
           &CkMenuExtension, &CkToolBar, &CkExplorerBars, &IEItemListView, &RemoveCheckedBtn,
           &GoRestoreBtn, &cbSelectAll})
    w->Show(!restore);
  for (ui::Window* w : std::initializer_list<ui::Window*>{&IEBackupListView, &RestoreBtn,
                                                          &RemoveBackupBtn, &BackBtn})
    w->Show(restore);
}

void TFormIePlugins::LoadList() {
  // The flags are passed in the order menu extensions, toolbar, explorer bars.
  plugins_ = LoadIePlugins(ctx_.machine.registry, {CkMenuExtension.checked(), CkToolBar.checked(),
                                                   CkExplorerBars.checked()});
  // Rows start unchecked; Select All or a click marks them.
  plugins_.SetAllChecked(false);
  // Select All is cleared to match the unchecked rows, and the old selection is dropped because
  // row indexes change.
  cbSelectAll.SetChecked(false);
  IEItemListView.Select(-1);
  IEItemListView.SetRowCount(plugins_.Count());
  IEItemListView.RedrawRows();
}

void TFormIePlugins::LoadBackupList() {
  backups_ = LoadIeBackups(ctx_.machine);
  // The selection is cleared because backups_ was just replaced.
  IEBackupListView.Select(-1);
  IEBackupListView.SetRowCount(static_cast<int>(backups_.size()));
  IEBackupListView.RedrawRows();
}

void TFormIePlugins::CategoryClick() {
  LoadList();
}

void TFormIePlugins::SetChecked(int row, bool checked) {
  if (row < 0 || row >= plugins_.Count()) return;
  // Stored as 1 or 0.
  plugins_.Items(row).Content.Selected = checked ? 1 : 0;
  IEItemListView.RedrawRows();
}

void TFormIePlugins::cbSelectAllClick() {
  plugins_.SetAllChecked(cbSelectAll.checked());
  IEItemListView.RedrawRows();
}

void TFormIePlugins::RemoveCheckedBtnClick() {
  std::vector<app::ProblemRecord> checked;
  for (const auto& item : plugins_)
    if (item.Content.Selected) checked.push_back(item.Content);
  // With nothing checked, nothing is removed and the list is not reloaded.
  if (checked.empty()) return;
  const IeRemoveResult result = RemoveIePlugins(ctx_.machine, checked);
  // A message appears only when IeRemoveMessage returns text.
  if (const std::string message = IeRemoveMessage(result); !message.empty())
    ui::ShowMessage(MainWindow(), W(message), MB_OK | MB_ICONWARNING);
  // Reloading drops the removed entries and resets every check.
  LoadList();
}

void TFormIePlugins::GoRestoreBtnClick() {
  // GoRestore acts only from the entry page, and Back only from the restore page.
  if (on_restore_page_) return;
  ShowPage(true);
  LoadBackupList();
}

void TFormIePlugins::BackBtnClick() {
  if (!on_restore_page_) return;
  ShowPage(false);
  LoadList();
}

void TFormIePlugins::ImportSelected() {
  // Callers check the row first: Restore warns about a missing selection, while a double click
  // returns silently.
  const int row = IEBackupListView.selected();
  const auto result = RestoreIeBackup(ctx_.machine.files, backups_[row].file,
                                      utilities::RegistryImporter(ctx_.machine));
  ui::ShowMessage(MainWindow(), W(result.message),
                  MB_OK | (result.ok ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void TFormIePlugins::RestoreBtnClick() {
  const int row = IEBackupListView.selected();
  if (row < 0 || row >= static_cast<int>(backups_.size())) {
    ui::ShowMessage(MainWindow(), W(kSelectBackupText), MB_OK | MB_ICONWARNING,
                    W(kSelectBackupTitle));
    return;
  }
  ImportSelected();
}

void TFormIePlugins::IEBackupListViewDblClick() {
  const int row = IEBackupListView.selected();
  if (row < 0 || row >= static_cast<int>(backups_.size())) return;
  ImportSelected();
}

void TFormIePlugins::RemoveBackupBtnClick() {
  const int row = IEBackupListView.selected();
  if (row < 0 || row >= static_cast<int>(backups_.size())) {
    ui::ShowMessage(MainWindow(), W(kSelectBackupText), MB_OK | MB_ICONWARNING,
                    W(kSelectBackupTitle));
    return;
  }
  // When the delete fails the list stays as it is; a success reloads it, so the file is gone and
  // nothing is selected.
  if (!DeleteIeBackup(ctx_.machine.files, backups_[row].file)) {
    ui::ShowMessage(MainWindow(), W(kRemoveBackupFailedText), MB_OK | MB_ICONWARNING,
                    W(kRemoveBackupFailedTitle));
    return;
  }
  LoadBackupList();
}

}  // namespace corvane::utilities
