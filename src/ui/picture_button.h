#pragma once

#include <functional>
#include <string>

#include "ui/image_view.h"

namespace corvane::ui {

// A button drawn by two pictures: the resource `name` and `name` + "1", the
// latter while the mouse is over it or while it is selected (tag 1).
class PictureButton : public ImageView {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring name, std::function<void()> on_click,
              bool visible = true);
  void SetSelected(bool selected);
  // Another pair of pictures for the same button ("Next" becoming "Finish").
  void SetBaseName(std::wstring name);
  bool selected() const { return tag == 1; }
  const std::wstring& base_name() const { return base_name_; }

  // What a click does, callable without a mouse (keyboard paths, tests).
  void Click() {
    if (enabled() && on_click_) on_click_();
  }

 protected:
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  std::wstring base_name_;
  std::function<void()> on_click_;
};

}  // namespace corvane::ui
