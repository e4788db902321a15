#include "ui/radio_group.h"

#include <string>

namespace corvane::ui {

// A system button of any style (group box, radio button) on the group's colour.
class RadioGroup::Button : public Control {
 public:
  bool Make(HWND parent, const RECT& design, DWORD style, std::wstring_view text,
            COLORREF background) {
    background_ = background;
    const std::wstring caption(text);
    return CreateControl(parent, design, L"BUTTON", WS_VISIBLE | style, 0, caption.c_str());
  }
  std::function<void()> on_click;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT* result) override {
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
      if (!brush_) brush_.reset(CreateSolidBrush(background_));
      SetBkColor(reinterpret_cast<HDC>(wp), background_);
      *result = reinterpret_cast<LRESULT>(brush_.get());
      return true;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
      if (on_click) on_click();
      return true;
    }
    return false;
  }

 private:
  COLORREF background_ = 0;
  Brush brush_;
};

RadioGroup::RadioGroup() = default;
RadioGroup::~RadioGroup() = default;

bool RadioGroup::Create(HWND parent, const RECT& design, std::wstring_view caption,
                        std::span<const std::wstring_view> items, COLORREF background) {
  if (!Panel::Create(parent, design, background)) return false;
  const int width = design.right - design.left, height = design.bottom - design.top;
  frame_ = std::make_unique<Button>();
  if (!frame_->Make(hwnd(), RECT{0, 0, width, height}, BS_GROUPBOX, caption, background))
    return false;
  constexpr int kTop = 20, kRow = 20;
  for (size_t i = 0; i < items.size(); ++i) {
    auto item = std::make_unique<Button>();
    const int top = kTop + static_cast<int>(i) * kRow;
    // One Tab stop for the group; the arrow keys move between its items.
    const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    if (!item->Make(hwnd(), RECT{10, top, width - 10, top + kRow - 2}, style, items[i], background))
      return false;
    item->set_name(name() + std::to_wstring(i));
    item->on_click = [this, i] {
      if (on_change) on_change(static_cast<int>(i));
    };
    items_.push_back(std::move(item));
  }
  SetIndex(0);
  return true;
}

int RadioGroup::index() const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->hwnd() && SendMessageW(items_[i]->hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED)
      return static_cast<int>(i);
  return -1;
}

void RadioGroup::SetIndex(int index) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->hwnd())
      SendMessageW(items_[i]->hwnd(), BM_SETCHECK,
                   static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace corvane::ui
