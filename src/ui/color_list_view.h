#pragma once

#include <functional>

#include "ui/list_view.h"

namespace corvane::ui {

// A virtual list view whose owner may colour each cell's text (the Finish
// list's statuses).
class ColorListView : public ListView {
 public:
  // The text colour of a cell; CLR_DEFAULT leaves the system's.
  std::function<COLORREF(int row, int column)> color_of;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

}  // namespace corvane::ui
