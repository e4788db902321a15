#pragma once

#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "app/records.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/picture_button.h"
#include "utilities/ie_plugins.h"

namespace corvane::utilities {

// IE Plugins: Internet Explorer's menu extensions, toolbars and explorer
// bars, removed behind a backup in "IEBackUp"; the "Restore" page lists
// those backups to import or delete them.
class TFormIePlugins : public app::ToolWindow {
 public:
  explicit TFormIePlugins(app::AppContext& ctx);
  ~TFormIePlugins() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void CategoryClick();  // CkMenuExtension, CkToolBar, CkExplorerBars
  void RemoveCheckedBtnClick();
  void GoRestoreBtnClick();
  void BackBtnClick();
  void RestoreBtnClick();
  void IEBackupListViewDblClick();
  void RemoveBackupBtnClick();
  void cbSelectAllClick();  // the rows follow the box

  bool on_restore_page() const { return on_restore_page_; }
  const app::ProblemRecords& plugins() const { return plugins_; }
  const std::vector<IeBackupRow>& backups() const { return backups_; }
  void SetChecked(int row, bool checked);

  ui::CheckBox CkMenuExtension, CkToolBar, CkExplorerBars, cbSelectAll;
  ui::ListView IEItemListView, IEBackupListView;
  ui::PictureButton RemoveCheckedBtn, GoRestoreBtn, RestoreBtn, RemoveBackupBtn, BackBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void LoadList();
  void LoadBackupList();
  void ShowPage(bool restore);
  void ImportSelected();

  app::AppContext& ctx_;
  app::ProblemRecords plugins_;
  std::vector<IeBackupRow> backups_;
  bool on_restore_page_ = false;
};

std::unique_ptr<app::ToolWindow> MakeIePluginsForm(app::AppContext& ctx);

}  // namespace corvane::utilities
