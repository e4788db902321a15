#pragma once

#include "app/gui/app_context.h"
#include "app/options_model.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::app {

// The options window: start with Windows, no automatic backup, update check.
class TFormOptions : public ui::Form {
 public:
  explicit TFormOptions(AppContext& ctx) : ctx_(ctx) {}
  ~TFormOptions() override { Destroy(); }

  // Creates the window centred on the owner and fills it (FormShow).
  bool Create(HWND owner);
  void OKBtnClick();
  void CancelBtnClick();

  ui::CheckBox ChkRun;
  ui::CheckBox ChkAutoBackup;
  ui::CheckBox cbCheckUpdate;
  ui::Label LabelVer;
  ui::PictureButton OKBtn;
  ui::PictureButton CancelBtn;
  ui::PictureButton CheckUpdateBtn;
  ui::PictureButton CloseBtn;

 private:
  void FormShow();

  AppContext& ctx_;
  ui::Panel title_panel_;
  ui::Label title_;
  ui::Label not_recommended_;
  ui::Label intro_;
};

}  // namespace corvane::app
