#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/list_view.h"

namespace corvane::ui {

// The results list the tools share: a virtual list view whose rows carry a
// check mark (the state pictures), with columns that sort when their header
// is clicked (again: the other way round). A column sorts by its value, not
// by its display text ("999 B" before "10 KB"), through its own comparison.
// The owner keeps the rows; everything here speaks in the owner's row
// numbers, whatever order the list shows them in.
class CheckedResultsList : public ListView {
 public:
  struct Column {
    std::wstring caption;
    int width = 100;  // design pixels
    std::function<std::wstring(int row)> text;
    // Orders two rows by this column's value; without it the column sorts by
    // its text, ignoring case.
    std::function<bool(int a, int b)> less;
  };

  bool Create(HWND parent, const RECT& design, std::vector<Column> columns);
  // The owner's row count changed: rows are shown in the current sort order.
  void SetRows(int rows);
  void SortBy(int column, bool ascending);
  // Back to the owner's order, with no sort mark.
  void ClearSort();
  int sort_column() const { return sort_column_; }  // -1: the owner's order
  bool ascending() const { return ascending_; }

  // The owner's row shown at a position of the list, and back.
  int RowAt(int position) const;
  int PositionOf(int row) const;
  int selected_row() const;  // -1: none

  std::function<bool(int row)> is_checked;
  std::function<void(int row)> on_check_clicked;
  // The text colour of an owner's row's cell; CLR_DEFAULT leaves the system's.
  std::function<COLORREF(int row, int column)> color_of;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  void Sort();
  void ShowSortMark();

  std::vector<Column> columns_;
  std::vector<int> order_;  // position -> owner's row
  int sort_column_ = -1;
  bool ascending_ = true;
};

}  // namespace corvane::ui
