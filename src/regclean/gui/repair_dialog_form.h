#pragma once

#include <string_view>

#include "core/scan_state.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::regclean {

// The small window shown while a repair (or another tool's deletion) runs:
// the key being repaired, the delete animation and Cancel. It stays on top of
// the main window; Cancel and its close picture set ScanState to 4.
class TRepairDialogForm : public ui::Form {
 public:
  explicit TRepairDialogForm(core::ScanState& state) : state_(state) {}
  ~TRepairDialogForm() override { Destroy(); }

  // Creates, shows and paints the window centred on the main window.
  bool Create(HWND main_window);
  void SetRepairText(std::wstring_view text);
  void CancelBtnClick();

  ui::Label abRepair;
  ui::PictureButton CancelBtn;
  ui::PictureButton CloseBtn;
  // The platform's delete clip, or our own animation where it has none.
  ui::Window Animate1;
  ui::ImageView animation_picture;

 protected:
  void OnCloseRequest() override { CancelBtnClick(); }

 private:
  core::ScanState& state_;
  ui::Panel title_panel_;
  ui::Label title_;
};

}  // namespace corvane::regclean
