#pragma once

#include <functional>
#include <string_view>

#include "ui/control.h"
#include "ui/gdi.h"

namespace corvane::ui {

// A system check box on a solid background colour. A read-only one shows a
// state its owner sets; clicking it changes nothing. CreateStyled makes any
// other button of the system's button class on the same colour: a radio button
// (BS_AUTORADIOBUTTON, with WS_GROUP | WS_TABSTOP on the first of its group, so
// the arrow keys move between them) or a group box.
class CheckBox : public Control {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring_view caption, COLORREF background,
              bool read_only = false);
  bool CreateStyled(HWND parent, const RECT& design, std::wstring_view caption, COLORREF background,
                    DWORD style);
  bool checked() const;
  void SetChecked(bool checked);
  std::function<void()> on_change;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  COLORREF background_ = 0;
  Brush brush_;
};

}  // namespace corvane::ui
