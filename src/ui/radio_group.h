#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/check_box.h"
#include "ui/panel.h"

namespace corvane::ui {

// A captioned frame of radio buttons on a solid colour, one chosen at a time
// (a level, a mode). The first item is chosen when it is created. Items are
// named caption-free for tests: the group's name followed by the index.
// Tab reaches the chosen item; the arrow keys move among the items.
class RadioGroup : public Panel {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring_view caption,
              std::span<const std::wstring_view> items, COLORREF background);
  int index() const;  // -1 when none is chosen
  void SetIndex(int index);
  int count() const { return static_cast<int>(items_.size()); }

  std::function<void(int index)> on_change;
  const std::wstring& caption() const { return caption_; }

 protected:
  void Paint(HDC dc, const RECT& client) override;

 private:
  // Tab reaches the group at its chosen item.
  void MoveTabStop();

  std::wstring caption_;
  std::vector<std::unique_ptr<CheckBox>> items_;
};

}  // namespace corvane::ui
