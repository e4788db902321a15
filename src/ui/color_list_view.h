#pragma once

#include <functional>

#include "ui/list_view.h"

namespace corvane::ui {

// Answers a list view's custom-draw notification so that each cell's text
// takes the colour color_of(position, column) gives (CLR_DEFAULT: the
// system's). False when lp is not a custom-draw notification.
bool ColorListCells(LPARAM lp, const std::function<COLORREF(int position, int column)>& color_of,
                    LRESULT* result);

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
