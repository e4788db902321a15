#pragma once

#include <string_view>

#include "core/scan_state.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::ui {

// The colours of the dialog, given by the program's palette.
struct CancelProgressColors {
  COLORREF title_back;  // behind the title bar's picture
  COLORREF text;
  COLORREF back;  // the window and the title's text
};

// The small window shown while a repair or a deletion runs: the item being
// worked on, the delete animation and Cancel. It stays on top of the main
// window; Cancel and its close picture set ScanState to "repair cancelled".
class CancelProgressDialog : public Form {
 public:
  CancelProgressDialog(core::ScanState& state, const CancelProgressColors& colors)
      : state_(state), colors_(colors) {}
  ~CancelProgressDialog() override { Destroy(); }

  // Creates, shows and paints the window centred on the main window.
  bool Create(HWND main_window);
  void SetRepairText(std::wstring_view text);
  void CancelBtnClick();

  Label abRepair;
  PictureButton CancelBtn;
  PictureButton CloseBtn;
  // The platform's delete clip, or our own animation where it has none.
  Window Animate1;
  ImageView animation_picture;

 protected:
  void OnCloseRequest() override { CancelBtnClick(); }

 private:
  core::ScanState& state_;
  CancelProgressColors colors_;
  Panel title_panel_;
  Label title_;
};

}  // namespace corvane::ui
