#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "app/navigation.h"
#include "main/home_page.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::app {

// The program's main window: page buttons on the left, the current page's
// tool buttons across the top, and the pages, which host the tool windows.
class TCorvaneMainForm : public ui::Form {
 public:
  // The private message that ends the program.
  static constexpr UINT kTerminateMessage = 1500;
  // Set on first activation when a scheduled job started the program; when
  // it fires, the registry cleaner scans.
  static constexpr UINT_PTR kJobTimer = 1;

  explicit TCorvaneMainForm(AppContext& ctx);
  ~TCorvaneMainForm() override;
  bool Create();

  // Page buttons (HomeBtnClick, ScanBtnClick, ...): index of Navigation::Page.
  void PageButtonClick(int page);
  void ToolButtonClick(int tool);
  void ScanNowBtnClick();
  void OptionsBtnClick();
  void HelpBtnClick();
  void RefreshHome();

  // State for the tests and the tools.
  const Navigation& navigation() const { return nav_; }
  ui::PictureButton& page_button(int page) { return page_buttons_[page]; }
  ui::ImageView& tool_button(int tool) { return tool_buttons_[tool]; }
  ui::Panel& page_panel(int page) { return pages_[page]; }
  ToolWindow* tool_window(int tool) { return tools_[tool].get(); }
  THomePage& home() { return home_; }

  // What ending the program does; tests replace it.
  std::function<void()> on_terminate = [] { PostQuitMessage(0); };

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnCloseRequest() override { Terminate(); }
  // Escape does not end the program.
  void OnEscapeKey() override {}

 private:
  void Terminate();
  bool ToolBusy() const;
  std::string HelpAddress() const;
  std::string HomeAddress() const;
  void FreeToolWindows();
  void DrawToolButtons(int page, int active_tool);
  void FirstActivation();

  AppContext& ctx_;
  Navigation nav_;
  bool activated_ = false;

  ui::Panel title_panel_;
  ui::PictureButton wsMinimizedBtn;
  ui::PictureButton wsCloseBtn;
  ui::Label version_label_;
  ui::Label options_link_;
  ui::Label help_link_;
  ui::Panel left_panel_;
  ui::Panel tool_strip_;
  ui::Panel notebook_;
  ui::Panel footer_;
  ui::Label footer_link_;
  std::array<ui::PictureButton, Navigation::kPageCount> page_buttons_;
  std::array<ui::Panel, Navigation::kPageCount> pages_;
  std::vector<ui::ImageView> tool_buttons_;
  std::vector<std::unique_ptr<ToolWindow>> tools_;
  THomePage home_;
};

}  // namespace corvane::app
