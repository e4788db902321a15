#pragma once

#include "ui/fonts.h"
#include "ui/window.h"

namespace corvane::ui {

// A wrapped system control (check box, list box, list view, tree view): its
// font follows the DPI, and its notifications come back through OnReflected.
class Control : public Window {
 public:
  void SetFont(const FontSpec& font);
  void ApplyDpi(int dpi) override;

 protected:
  bool CreateControl(HWND parent, const RECT& design, const wchar_t* class_name, DWORD style,
                     DWORD ex_style = 0, const wchar_t* text = L"", UINT id = 0);

 private:
  FontSpec font_ = UiFont();
};

}  // namespace corvane::ui
