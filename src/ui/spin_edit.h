#pragma once

#include <functional>

#include "ui/control.h"

namespace corvane::ui {

// A number field with up and down arrows, limited to a range. Typing or the
// arrows report the new value; the owner may put a corrected one back.
class SpinEdit : public Control {
 public:
  bool Create(HWND parent, const RECT& design, int minimum, int maximum);
  // The typed number; 0 when the field is empty.
  int value() const;
  // Shows a value without reporting a change.
  void SetValue(int value);
  std::function<void(int value)> on_change;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  class Arrows : public Control {
   public:
    bool Create(HWND parent, const RECT& design, HWND buddy, int minimum, int maximum);
  };
  Arrows arrows_;
  bool quiet_ = false;
};

}  // namespace corvane::ui
