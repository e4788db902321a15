#include "ui/radio_group.h"

#include <algorithm>
#include <string>

#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/paint.h"

namespace corvane::ui {

bool RadioGroup::Create(HWND parent, const RECT& design, std::wstring_view caption,
                        std::span<const std::wstring_view> items, COLORREF background) {
  caption_.assign(caption);
  if (!Panel::Create(parent, design, background)) return false;
  const int width = design.right - design.left;
  constexpr int kTop = 20, kRow = 20;
  for (size_t i = 0; i < items.size(); ++i) {
    auto item = std::make_unique<CheckBox>();
    const int top = kTop + static_cast<int>(i) * kRow;
    // One Tab stop for the group (the chosen item); the arrow keys move
    // between its items and choose as they go.
    const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    if (!item->CreateStyled(hwnd(), RECT{10, top, width - 10, top + kRow - 2}, items[i], background,
                            style))
      return false;
    item->set_name(name() + std::to_wstring(i));
    item->on_change = [this, i] {
      MoveTabStop();
      if (on_change) on_change(static_cast<int>(i));
    };
    items_.push_back(std::move(item));
  }
  SetIndex(0);
  return true;
}

void RadioGroup::Paint(HDC dc, const RECT& client) {
  // The frame and its caption are drawn here, not by a group box window: a
  // group box over the items would hide them, and one under them would leave
  // its inside unpainted (the panel does not paint under its children).
  Panel::Paint(dc, client);
  const int d = dpi();
  const FontSpec font = UiFont();
  SIZE text{};
  {
    Selected sel(dc, GetFont(font, d));
    GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text);
  }
  RECT frame = client;
  frame.top = text.cy / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const int left = Scale(8, d), gap = Scale(2, d);
  RECT label{left, 0, std::min<LONG>(left + text.cx + 2 * gap, client.right - left), text.cy};
  FillSolid(dc, label, color());
  label.left += gap;
  DrawTextIn(dc, caption_, label, font, d, GetSysColor(COLOR_WINDOWTEXT),
             DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void RadioGroup::MoveTabStop() {
  const int chosen = index();
  for (size_t i = 0; i < items_.size(); ++i) {
    HWND h = items_[i]->hwnd();
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    const bool stop = static_cast<int>(i) == (chosen < 0 ? 0 : chosen);
    const LONG wanted = stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongW(h, GWL_STYLE, wanted);
  }
}

int RadioGroup::index() const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->checked()) return static_cast<int>(i);
  return -1;
}

void RadioGroup::SetIndex(int index) {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->SetChecked(static_cast<int>(i) == index);
  MoveTabStop();
}

}  // namespace corvane::ui
