#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <string>
#include <string_view>

#include <commctrl.h>

#include <vector>

#include "ui/control.h"

namespace corvane::ui {

// A report-style list view in virtual mode: the owner keeps the rows and
// answers for their texts, pictures and check marks on demand.
class ListView : public Control {
 public:
  bool Create(HWND parent, const RECT& design, bool check_boxes = false);
  // Width in design pixels; format LVCFMT_LEFT, LVCFMT_CENTER or LVCFMT_RIGHT.
  void AddColumn(std::wstring_view caption, int width, int format = LVCFMT_LEFT);
  void SetRowCount(int rows);
  int row_count() const;
  int selected() const;  // first selected row or -1
  void Select(int row);
  void RedrawRows();
  void SetImageList(HIMAGELIST small_images);

  std::function<std::wstring(int row, int column)> text_of;
  std::function<int(int row)> image_of;     // -1: none
  std::function<bool(int row)> checked_of;  // with check boxes
  std::function<void(int row)> on_toggle;   // check mark clicked
  std::function<void(int row)> on_select;   // -1: the last selected row lost it
  std::function<void(int row)> on_double_click;
  // A key pressed in the list; true when the owner handled it.
  std::function<bool(WORD key)> on_key;
  std::function<void(int column)> on_column_click;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  void ApplyDpi(int dpi) override;

 private:
  struct Column {
    int width;
  };
  std::vector<Column> columns_;
  bool check_boxes_ = false;
  std::wstring text_buffer_;
};

}  // namespace corvane::ui
