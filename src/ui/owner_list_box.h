#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/control.h"
#include "ui/owner_draw.h"

namespace corvane::ui {

// A list box whose rows the owner draws (the problems and outcome lists).
class OwnerListBox : public Control {
 public:
  // Row height in design pixels.
  bool Create(HWND parent, const RECT& design, int row_height);
  int AddItem(std::wstring_view text);
  void Clear();
  int count() const;
  std::wstring ItemText(int index) const;
  int selected() const;  // -1 for none
  void Select(int index);

  // Draws row `index` into `r`; `selected` when it is the current row.
  DrawRow on_draw;
  std::function<void(int index)> on_select;
  std::function<void(int index)> on_double_click;

  void ApplyDpi(int dpi) override;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  int row_height_ = 18;
};

}  // namespace corvane::ui
