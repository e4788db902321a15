#pragma once

#include <array>
#include <functional>

#include "app/gui/app_resources.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/panel.h"

namespace corvane::app {

// A tool window's picture tabs along its top and one page panel per tab under
// them: the tab row, the line below it and the switching the coming tool
// windows share. The owner decides whether a tab may be left (a running scan
// refuses) and fills the pages.
template <size_t kCount>
class TabbedPages {
 public:
  struct Tab {
    const wchar_t* tab_name;   // control name of the tab picture
    const wchar_t* caption;    // drawn on the tab
    const wchar_t* page_name;  // control name of its page
  };
  static constexpr int kTabsHeight = 31;

  TabbedPages(AppResources& resources, const std::array<Tab, kCount>& tabs)
      : resources_(resources), specs_(tabs) {}

  // Creates the tabs across the top of parent (design pixels wide and high)
  // and the pages below; the first tab is current. Tabs are tab_width wide.
  void Create(HWND parent, int width, int height, COLORREF page_color, int tab_width = 80) {
    int x = 8;
    for (size_t i = 0; i < kCount; ++i) {
      tabs_[i].Create(parent, ui::R(x, 3, tab_width, 27));
      tabs_[i].set_name(specs_[i].tab_name);
      tabs_[i].SetOnClick([this, i] { Click(static_cast<int>(i)); });
      x += tab_width + 2;
    }
    line_.Create(parent, ui::R(0, 29, width, 1), RGB(190, 200, 206));
    for (size_t i = 0; i < kCount; ++i) {
      pages_[i].Create(parent, ui::R(0, kTabsHeight, width, height - kTabsHeight), page_color,
                       i == 0);
      pages_[i].set_name(specs_[i].page_name);
    }
    Draw();
  }

  // Asked before the current tab changes: false refuses the change.
  std::function<bool(int tab)> can_switch;
  // After a change, with the new tab's page shown.
  std::function<void(int tab)> on_switch;

  // What a click on tab `index` does.
  void Click(int index) {
    if (can_switch && !can_switch(index)) return;
    Show(index);
    if (on_switch) on_switch(index);
  }
  // Makes `index` current without asking (the owner's own state changed).
  void Show(int index) {
    current_ = index;
    Draw();
    for (size_t i = 0; i < kCount; ++i) pages_[i].Show(static_cast<int>(i) == current_);
  }

  int current() const { return current_; }
  ui::ImageView& tab(int index) { return tabs_[static_cast<size_t>(index)]; }
  ui::Panel& page(int index) { return pages_[static_cast<size_t>(index)]; }

 private:
  void Draw() {
    for (size_t i = 0; i < kCount; ++i)
      resources_.TabPicture(static_cast<int>(i) == current_ ? 0 : 1, specs_[i].caption, tabs_[i]);
  }

  AppResources& resources_;
  std::array<Tab, kCount> specs_;
  std::array<ui::ImageView, kCount> tabs_;
  std::array<ui::Panel, kCount> pages_;
  ui::Panel line_;
  int current_ = 0;
};

}  // namespace corvane::app
