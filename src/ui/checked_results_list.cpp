#include "ui/checked_results_list.h"

#include "ui/color_list_view.h"

#include <algorithm>
#include <numeric>

namespace corvane::ui {

bool CheckedResultsList::Create(HWND parent, const RECT& design, std::vector<Column> columns) {
  if (!ListView::Create(parent, design, true)) return false;
  columns_ = std::move(columns);
  for (const Column& column : columns_) AddColumn(column.caption, column.width);
  text_of = [this](int position, int column) {
    const Column& c = columns_[static_cast<size_t>(column)];
    return c.text ? c.text(RowAt(position)) : std::wstring();
  };
  checked_of = [this](int position) { return is_checked && is_checked(RowAt(position)); };
  on_toggle = [this](int position) {
    if (on_check_clicked) on_check_clicked(RowAt(position));
  };
  return true;
}

void CheckedResultsList::SetRows(int rows) {
  order_.resize(static_cast<size_t>(std::max(rows, 0)));
  std::iota(order_.begin(), order_.end(), 0);
  Sort();
  SetRowCount(rows);
}

void CheckedResultsList::SortBy(int column, bool ascending) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return;
  sort_column_ = column;
  ascending_ = ascending;
  const int keep = selected_row();
  std::sort(order_.begin(), order_.end());  // from the owner's order, so equal rows keep it
  Sort();
  ShowSortMark();
  RedrawRows();
  if (keep >= 0) Select(PositionOf(keep));
}

void CheckedResultsList::ClearSort() {
  sort_column_ = -1;
  ascending_ = true;
  std::sort(order_.begin(), order_.end());
  ShowSortMark();
  RedrawRows();
}

void CheckedResultsList::Sort() {
  if (sort_column_ < 0) return;
  const Column& column = columns_[static_cast<size_t>(sort_column_)];
  auto less = column.less;
  if (!less) {
    less = [&column](int a, int b) {
      const std::wstring ta = column.text ? column.text(a) : L"";
      const std::wstring tb = column.text ? column.text(b) : L"";
      return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, ta.c_str(),
                            static_cast<int>(ta.size()), tb.c_str(),
                            static_cast<int>(tb.size())) == CSTR_LESS_THAN;
    };
  }
  if (ascending_) {
    std::stable_sort(order_.begin(), order_.end(), less);
  } else {
    std::stable_sort(order_.begin(), order_.end(), [&less](int a, int b) { return less(b, a); });
  }
}

void CheckedResultsList::ShowSortMark() {
  HWND header = ListView_GetHeader(hwnd());
  if (!header) return;
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, i, &item);
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == sort_column_) item.fmt |= ascending_ ? HDF_SORTUP : HDF_SORTDOWN;
    Header_SetItem(header, i, &item);
  }
}

int CheckedResultsList::RowAt(int position) const {
  if (position < 0 || position >= static_cast<int>(order_.size())) return -1;
  return order_[static_cast<size_t>(position)];
}

int CheckedResultsList::PositionOf(int row) const {
  auto it = std::find(order_.begin(), order_.end(), row);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

int CheckedResultsList::selected_row() const {
  return RowAt(selected());
}

bool CheckedResultsList::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (color_of &&
        ColorListCells(
            lp, [this](int position, int column) { return color_of(RowAt(position), column); },
            result))
      return true;
    if (hdr->code == LVN_COLUMNCLICK) {
      const int column = reinterpret_cast<const NMLISTVIEW*>(lp)->iSubItem;
      SortBy(column, column == sort_column_ ? !ascending_ : true);
      *result = 0;
      return true;
    }
    // Space marks or clears the selected row, as a click on its box does.
    if (hdr->code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN*>(lp)->wVKey == VK_SPACE) {
      const int position = selected();
      if (position >= 0) {
        if (on_check_clicked) on_check_clicked(RowAt(position));
        ListView_RedrawItems(hwnd(), position, position);
      }
      *result = 0;
      return true;
    }
  }
  return ListView::OnReflected(msg, wp, lp, result);
}

}  // namespace corvane::ui
