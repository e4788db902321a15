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
  // Fetches (when needed) and loads the list. The window calls it once it is
  // up, and again from the notice's "Try again" after a failed download.
  void LoadList();
  // The download failed and left no list: the notice and its retry show.
  bool shows_download_notice() const { return LabelNotice.visible(); }
  void LockActiveXBtnClick();
  void UnLockActiveXBtnClick();
  void ChkListClick();

  const std::vector<ActiveXRow>& rows() const { return rows_; }
  void SetChecked(int row, bool checked);

  ui::Label abHeading, abExplanation, LabelWarning;
  ui::Label LabelNotice, RetryLink;
  ui::ListView ListActiveX;
  ui::CheckBox ChkList;
  ui::PictureButton LockActiveXBtn, UnLockActiveXBtn;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void ShowRows();
  void Apply(bool lock);

  app::AppContext& ctx_;
  std::vector<ActiveXRow> rows_;
  std::string download_error_;  // why the last download failed ("" when it did not)
};

std::unique_ptr<app::ToolWindow> MakeActiveXBlockerForm(app::AppContext& ctx);

}  // namespace corvane::utilities
