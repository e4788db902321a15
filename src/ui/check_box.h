#pragma once

#include <functional>
#include <string_view>

#include "ui/control.h"
#include "ui/gdi.h"

namespace corvane::ui {

// A system check box on a solid background colour. A read-only one shows a
// state its owner sets; clicking it changes nothing.
class CheckBox : public Control {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring_view caption, COLORREF background,
              bool read_only = false);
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
