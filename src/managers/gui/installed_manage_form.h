#pragma once

#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "managers/uninstall_list.h"
#include "ui/check_box.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/picture_button.h"

namespace corvane::managers {

// Manage Installed Programs: the programs registered for removal (the
// machine's in both views and the user's), sorted by a clicked column, with
// the selected one's facts; starts its uninstaller or removes its
// registration behind a backup. The work is the engine's.
class TInstalledManageForm : public app::ToolWindow {
 public:
  explicit TInstalledManageForm(app::AppContext& ctx);
  ~TInstalledManageForm() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void RefreshBtnClick();
  void ShowWindowsUpdateClick();
  void ListInstalledColumnClick(int column);
  void ListInstalledSelectItem(int row);
  void UninstallBtnClick();
  void RemoveBtnClick();

  const std::vector<UninstallRecord>& records() const { return records_; }
  const UninstallSort& sort() const { return sort_; }

  class Picture : public ui::Control {
   public:
    bool Create(HWND parent, const RECT& design);
    void SetIcon(HICON icon);
  };

  ui::ListView ListInstalled;
  Picture picApplicationIcon;
  ui::Label abProgramName, abInstruction1, abInstruction2;
  ui::Label abVersionCaption, abPublisherCaption, abHomePageCaption;
  ui::Label abVersion, abPublisher, abHomePage;
  ui::CheckBox ShowWindowsUpdate;
  ui::PictureButton RefreshBtn, UninstallBtn, RemoveBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  // Backs up and removes a row's registration (the question was answered).
  void RemoveRow(int row);
  void ReadList();
  void ShowList();
  void ClearDetails();

  app::AppContext& ctx_;
  std::vector<UninstallRecord> records_;
  std::vector<int> icons_;  // system image list index per record
  UninstallSort sort_;
  HIMAGELIST small_icons_ = nullptr;  // the shell's; never destroyed here
  HIMAGELIST large_icons_ = nullptr;
  HICON shown_icon_ = nullptr;
};

std::unique_ptr<app::ToolWindow> MakeInstalledManageForm(app::AppContext& ctx);

}  // namespace corvane::managers
