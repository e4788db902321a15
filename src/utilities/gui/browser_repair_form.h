#pragma once

#include <memory>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "ui/check_box.h"
#include "ui/color_list_view.h"
#include "ui/label.h"
#include "ui/long_operation.h"
#include "ui/picture_button.h"
#include "utilities/browser_repair_model.h"

namespace corvane::utilities {

// Browser Repair: the fixed list of repairs for a hijacked Internet Explorer
// and shell, run after a backup of everything they change. The work and the
// row states are BrowserRepairModel's; this window asks, runs and paints.
class TBrowserRepairForm : public app::ToolWindow {
 public:
  explicit TBrowserRepairForm(app::AppContext& ctx);
  ~TBrowserRepairForm() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void DeleteItemBtnClick();
  void cbSelectAllClick();

  BrowserRepairModel& model() { return model_; }

  ui::ColorListView IERepairListView;
  ui::CheckBox cbSelectAll;
  ui::PictureButton DeleteItemBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  app::AppContext& ctx_;
  BrowserRepairModel model_;
};

std::unique_ptr<app::ToolWindow> MakeBrowserRepairForm(app::AppContext& ctx);

}  // namespace corvane::utilities
