#include "ui/radio_group.h"

#include <string>

namespace corvane::ui {

bool RadioGroup::Create(HWND parent, const RECT& design, std::wstring_view caption,
                        std::span<const std::wstring_view> items, COLORREF background) {
  if (!Panel::Create(parent, design, background)) return false;
  const int width = design.right - design.left, height = design.bottom - design.top;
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
  // The frame lies under its items: above them it would hide them (each
  // clips its siblings above it). It starts a group of its own, so the arrow
  // keys stay on the items.
  frame_ = std::make_unique<CheckBox>();
  if (!frame_->CreateStyled(hwnd(), RECT{0, 0, width, height}, caption, background,
                            BS_GROUPBOX | WS_GROUP))
    return false;
  SetWindowPos(frame_->hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetIndex(0);
  return true;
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
