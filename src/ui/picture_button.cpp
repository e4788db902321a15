#include "ui/picture_button.h"

namespace corvane::ui {

bool PictureButton::Create(HWND parent, const RECT& design, std::wstring name,
                           std::function<void()> on_click, bool visible) {
  base_name_ = std::move(name);
  on_click_ = std::move(on_click);
  if (!ImageView::Create(parent, design, visible)) return false;
  SetOnClick([this] { Click(); });
  LoadJpegResource(*this, base_name_);
  return true;
}

void PictureButton::SetSelected(bool selected) {
  tag = 0;
  LoadJpegResource(*this, selected ? base_name_ + L"1" : base_name_);
  tag = selected ? 1 : 0;
}

void PictureButton::SetBaseName(std::wstring name) {
  if (name == base_name_) return;
  base_name_ = std::move(name);
  LoadJpegResource(*this, hot() && enabled() ? base_name_ + L"1" : base_name_);
}

void PictureButton::OnMouseEnter() {
  if (enabled()) LoadJpegResource(*this, base_name_ + L"1");
}

LRESULT PictureButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Disabled under the mouse: back to the plain picture, a selected one kept.
  if (msg == WM_ENABLE && !wp && tag != 1) LoadJpegResource(*this, base_name_);
  return ImageView::HandleMessage(msg, wp, lp);
}

void PictureButton::OnMouseLeave() {
  LoadJpegResource(*this, base_name_);
}

}  // namespace corvane::ui
