#pragma once

#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "backup/restore_point_model.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/picture_button.h"

namespace corvane::backup {

// System Restore points: lists them, creates a named one, returns Windows to
// one and removes one. Where the machine has no System Restore the window
// says so and offers no action that would fail.
class TSysRestoreForm : public app::ToolWindow {
 public:
  explicit TSysRestoreForm(app::AppContext& ctx);
  ~TSysRestoreForm() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void RefreshButtonClick();
  void BackupButtonClick();
  void RestoreButtonClick();
  void DeleteButtonClick();

  const std::vector<RestorePointRow>& rows() const { return rows_; }
  bool available() const { return available_; }

  class Memo : public ui::Control {
   public:
    bool Create(HWND parent, const RECT& design, std::wstring_view text);
  };

  Memo Memo1;
  ui::ListView RestoreListView;
  ui::Label abNotAvailable;
  ui::PictureButton RefreshButton, BackupButton, RestoreButton, DeleteButton;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void LoadList();

  app::AppContext& ctx_;
  platform::RestorePoints* points_;
  std::vector<RestorePointRow> rows_;
  bool available_ = true;
};

std::unique_ptr<app::ToolWindow> MakeSysRestoreForm(app::AppContext& ctx);

}  // namespace corvane::backup
