#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/gui/app_context.h"
#include "app/options_model.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::app {

// What the options window shows. The window touches no registry: its caller
// loads this and stores what OK gives back.
struct OptionsDialogData {
  OptionsState state;
  std::string version_line;
};

// The options window: start with Windows, no automatic backup, update check.
class TFormOptions : public ui::Form {
 public:
  explicit TFormOptions(OptionsDialogData data) : data_(std::move(data)) {}
  ~TFormOptions() override { Destroy(); }

  // Creates the window centred on the owner and fills it (FormShow).
  bool Create(HWND owner);
  void OKBtnClick();
  void CancelBtnClick();
  void CheckUpdateBtnClick();

  ui::CheckBox ChkRun;
  ui::CheckBox ChkAutoBackup;
  ui::CheckBox cbCheckUpdate;
  ui::Label LabelVer;
  ui::PictureButton OKBtn;
  ui::PictureButton CancelBtn;
  ui::PictureButton CheckUpdateBtn;
  ui::PictureButton CloseBtn;

  // Called with the settings as the window has them when OK is pressed.
  std::function<void(const OptionsState&)> on_ok;
  // The interactive update check (the button is disabled without one).
  std::function<void()> on_check_update;

 protected:
  void OnEnterKey() override { OKBtnClick(); }
  void OnEscapeKey() override { CancelBtnClick(); }

 private:
  void FormShow();

  OptionsDialogData data_;
  ui::Panel title_panel_;
  ui::Label title_;
  ui::Label not_recommended_;
  ui::Label intro_;
};

// The options window for this program: filled from the machine's settings,
// storing them (registry and in-memory settings) on OK.
std::unique_ptr<TFormOptions> OptionsWindowFor(AppContext& ctx);

}  // namespace corvane::app
