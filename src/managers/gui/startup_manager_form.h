#pragma once

#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tabbed_pages.h"
#include "app/gui/tool_window.h"
#include "managers/startup_list_model.h"
#include "managers/startup_manager.h"
#include "ui/checked_results_list.h"
#include "ui/control.h"
#include "ui/list_view.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::managers {

// Startup Manager: what Windows starts at logon, with Disable, Enable and
// Remove, and the restore list of removed entries. The work is the engine's
// (StartupManager); the list's marks and detail rows are StartupListModel's.
// Keys: Space marks the selected row, Right and Left (or + and -) show and
// hide its details, as a double-click does.
class TStartupManagerForm : public app::ToolWindow {
 public:
  explicit TStartupManagerForm(app::AppContext& ctx);
  ~TStartupManagerForm() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void StartupListTabClick();
  void RestoreListTabClick();
  void DeleteItemBtnClick();  // Disable
  void OpenPathBtnClick();    // Enable
  void BtRemoveClick();
  void RestoreBtnClick();

  StartupListModel& model() { return model_; }
  const std::vector<RestoreRow>& restore_rows() const { return restore_rows_; }
  void SetRestoreChecked(int row, bool checked);

  class Memo : public ui::Control {
   public:
    bool Create(HWND parent, const RECT& design, std::wstring_view text);
  };

  Memo ExplanationMemo;
  ui::ListView StartupListView;
  ui::CheckedResultsList ListRestore;
  ui::PictureButton DeleteItemBtn, OpenPathBtn, BtRemove, RestoreBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void Refresh();
  // Says which rows an action could not change, and why.
  void ShowFailures(const std::vector<StartupOutcome>& outcomes);
  void RebuildRestoreList();
  void ShowButtons(bool startup_page);
  bool ListKey(WORD key);

  app::AppContext& ctx_;
  StartupManager manager_;
  StartupListModel model_;
  std::vector<RestoreRow> restore_rows_;
  std::vector<bool> restore_checked_;
  ui::Panel body_;
  app::TabbedPages<2> tabs_;
};

std::unique_ptr<app::ToolWindow> MakeStartupManagerForm(app::AppContext& ctx);

}  // namespace corvane::managers
