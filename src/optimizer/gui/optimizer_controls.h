#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <string_view>

#include "ui/control.h"
#include "ui/gdi.h"
#include "ui/window.h"

namespace corvane::optimizer {

// A panel whose children may reach below it: a vertical scroll bar moves
// them. on_hover hears which child the mouse is over (check boxes take the
// mouse themselves, but ask their parent for the cursor first).
class ScrollBox : public ui::Window {
 public:
  bool Create(HWND parent, const RECT& design, COLORREF background);
  // The height of the children's area in design pixels.
  void SetContentHeight(int design_height);
  void ScrollTo(int design_y);
  std::function<void(HWND child)> on_hover;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void ApplyDpi(int dpi) override;

 private:
  void UpdateBar();
  void ScrollBy(int pixels);

  COLORREF background_ = 0;
  int content_ = 0;  // design pixels
  int pos_ = 0;      // device pixels scrolled
  HWND last_hover_ = nullptr;
};

}  // namespace corvane::optimizer
