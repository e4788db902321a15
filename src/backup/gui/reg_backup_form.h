#pragma once

#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "backup/backup_files.h"
#include "ui/label.h"
#include "ui/long_operation.h"
#include "ui/owner_list_box.h"
#include "ui/picture_button.h"

namespace corvane::backup {

// Registry Backup: every backup file of "RepairBackup" and "FullBackup" with
// its restore status; makes a full backup, restores and removes one. The
// work is the backup engine's; this window asks, waits and paints.
class TRegBackupForm : public app::ToolWindow {
 public:
  explicit TRegBackupForm(app::AppContext& ctx);
  ~TRegBackupForm() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void BackupBtnClick();
  void RestoreBtnClick();
  void RemoveBtnClick();

  const std::vector<TBackupData>& entries() const { return entries_; }

  ui::OwnerListBox RestoreListBox;
  ui::Label LabelCategory, LabelSize, LabelType, LabelStatus;
  ui::PictureButton BackupBtn, RestoreBtn, RemoveBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void RestoreListBoxDrawItem(HDC dc, const RECT& r, int index, bool selected);
  // The horizontal extent under a header label, in the list box's pixels.
  RECT Under(const ui::Label& label, const RECT& row, int top, int height) const;
  void ClearIcons();

  app::AppContext& ctx_;
  std::vector<TBackupData> entries_;
  std::vector<HICON> icons_;  // one shell icon per entry
  // The backup and the restore: nothing to stop, a close waits for them.
};

std::unique_ptr<app::ToolWindow> MakeRegBackupForm(app::AppContext& ctx);

}  // namespace corvane::backup
