#pragma once

#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/picture_button.h"
#include "utilities/activex_blocker.h"

namespace corvane::utilities {

// Malignant ActiveX: the known malicious controls of the "Code" list with
// their kill bits; Lock sets the bit of the ticked rows and clears it for the
// others, Unlock clears it for all.
class TFormMalignant : public app::ToolWindow {
 public:
  explicit TFormMalignant(app::AppContext& ctx);
  ~TFormMalignant() override;

  bool CreateIn(HWND host) override;

  void FormCreate();  // fetches the list when it is not there
  void FormShow();    // loads the list
  void LockActiveXBtnClick();
  void UnLockActiveXBtnClick();
  void ChkListClick();

  const std::vector<ActiveXRow>& rows() const { return rows_; }
  void SetChecked(int row, bool checked);

  ui::Label abHeading, abExplanation, LabelWarning;
  ui::ListView ListActiveX;
  ui::CheckBox ChkList;
  ui::PictureButton LockActiveXBtn, UnLockActiveXBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void ShowRows();
  void Apply(bool lock);
  HWND MainWindow() const;

  app::AppContext& ctx_;
  std::vector<ActiveXRow> rows_;
};

std::unique_ptr<app::ToolWindow> MakeFormMalignant(app::AppContext& ctx);

}  // namespace corvane::utilities
