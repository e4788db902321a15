#pragma once

#include <functional>

#include "ui/control.h"

namespace corvane::ui {

// The system date-and-time picker showing a time of day (hours and minutes).
class TimePicker : public Control {
 public:
  bool Create(HWND parent, const RECT& design);
  int hour() const;
  int minute() const;
  // Sets the time without reporting a change.
  void SetTime(int hour, int minute);
  std::function<void(int hour, int minute)> on_change;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  SYSTEMTIME Get() const;
};

}  // namespace corvane::ui
