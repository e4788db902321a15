#pragma once

#include <memory>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "ui/check_box.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/long_operation.h"
#include "ui/picture_button.h"
#include "utilities/error_fix.h"

namespace corvane::utilities {

// Error Fix: the errors of "errorlist.txt" beside the program and four that
// are only described; the checked ones are repaired after a backup of the
// keys they touch. Rows, check rules and the repair are ErrorFixModel's.
class TErrorFixForm : public app::ToolWindow {
 public:
  explicit TErrorFixForm(app::AppContext& ctx);
  ~TErrorFixForm() override;

  bool CreateIn(HWND host) override;

  void FormCreate();
  void listerrorSelectItem(int row);
  // A click on a row's check mark.
  void listerrorMouseDown(int row);
  void cbSelectAllClick();
  void RepairBtnClick();

  ErrorFixModel& model() { return model_; }
  std::wstring memo_text() const;

  class Memo : public ui::Control {
   public:
    bool Create(HWND parent, const RECT& design);
  };

  ui::Label abInstruction, abDescription;
  ui::ListView listerror;
  Memo MemoText;
  ui::CheckBox cbSelectAll;
  ui::PictureButton RepairBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void ShowRows();

  app::AppContext& ctx_;
  ErrorFixModel model_;
};

std::unique_ptr<app::ToolWindow> MakeErrorFixForm(app::AppContext& ctx);

}  // namespace corvane::utilities
