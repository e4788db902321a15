#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ui/fonts.h"
#include "ui/window.h"

namespace corvane::ui {

enum class ControlKind {
  kPanel,          // ui::Panel: colour, optional background picture
  kLabel,          // ui::Label: text (a click handler makes it clickable)
  kLink,           // ui::Label: text underlined while the mouse is over it
  kPicture,        // ui::ImageView: a "JPG" resource picture, clickable with a handler
  kPictureButton,  // ui::PictureButton: the picture pair content / content + "1"
};

// One control of a window's layout, as a row of its table: the member it
// creates, the name tests find it by, what kind it is, where it sits (design
// pixels, scaled by the parent's DPI), its text or picture, font and colours,
// and what a click does.
struct ControlRow {
  Window& control;
  std::wstring name;  // empty: nothing looks the control up
  ControlKind kind = ControlKind::kLabel;
  RECT rect{};
  std::wstring_view content;  // a label's text or a picture's resource name
  FontSpec font = UiFont();
  COLORREF color = 0;                             // a label's text colour, a panel's background
  UINT format = DT_LEFT | DT_TOP | DT_WORDBREAK;  // a label's DrawText format
  std::function<void()> on_click;
  bool visible = true;
  bool drags_window = false;  // a title area that moves its window
};

// Creates every control of the table into parent, in table order (which is
// also the Tab order). Returns false when a control could not be created or
// a row's kind does not match its control.
bool BuildControls(HWND parent, std::span<const ControlRow> rows);

}  // namespace corvane::ui
