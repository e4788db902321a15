#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace corvane::ui {

// A drop-down list of fixed choices (no typing).
class ComboBox : public Control {
 public:
  // The design height is the closed box's; the list drops below it.
  bool Create(HWND parent, const RECT& design, const std::vector<std::wstring>& items);
  int selected() const;  // -1 when none
  // Selects a choice without reporting a change.
  void Select(int index);
  // Selects a choice as the user would, reporting the change.
  void Choose(int index);
  std::function<void(int index)> on_change;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

}  // namespace corvane::ui
