#pragma once

#include <functional>

#include "ui/control.h"
#include "ui/owner_draw.h"

namespace corvane::ui {

// An owner-drawn list box whose rows differ in height (the problems list).
// It holds no texts: the owner keeps the rows and answers for their heights
// and drawing. Mouse presses come with the row and the point inside it.
class VariableListBox : public Control {
 public:
  bool Create(HWND parent, const RECT& design);
  // Inserts `n` rows at `at` (the height of each is asked as it arrives).
  void InsertRows(int at, int n);
  void DeleteRows(int at, int n);
  // Replaces all rows, keeping the top row where it can.
  void Reset(int rows);
  int count() const;
  int selected() const;  // -1 for none
  void Select(int index);
  int top_index() const;
  // The row's rectangle in client pixels (empty when out of range).
  RECT ItemRect(int index) const;

  // Heights in design pixels.
  std::function<int(int index)> row_height;
  DrawRow on_draw;
  // Left button pressed (after the row became the selected one) or double
  // clicked: the row and the point relative to its top-left corner, in
  // client pixels, with the row's width.
  std::function<void(int index, POINT at, int width)> on_mouse_down;
  std::function<void(int index, POINT at, int width)> on_double_click;

  void ApplyDpi(int dpi) override;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR self);
  void Press(LPARAM lp, bool double_click);
  int HeightOf(int index) const;
};

}  // namespace corvane::ui
