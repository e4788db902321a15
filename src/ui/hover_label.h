#pragma once

#include <functional>

#include "ui/label.h"

namespace corvane::ui {

// A label that tells when the mouse comes over it and leaves (section
// captions whose description shows in a hint line).
class HoverLabel : public Label {
 public:
  std::function<void()> on_enter;
  std::function<void()> on_leave;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    // Unlike a plain label it takes the mouse, to see it come and go.
    if (msg == WM_NCHITTEST) return HTCLIENT;
    return Label::HandleMessage(msg, wp, lp);
  }
  void OnMouseEnter() override {
    if (on_enter) on_enter();
  }
  void OnMouseLeave() override {
    if (on_leave) on_leave();
  }
};

}  // namespace corvane::ui
