/*
 * Builds and runs the main window: a draggable title bar, a left column of page buttons, a tool
 * strip, a notebook of page panels and a footer link. Navigation decides whether a page or tool
 * click is accepted. Tool windows are created lazily from the tool table's factories into their
 * page's panel, and all are freed on each accepted page change. Every click is ignored while any
 * tool reports Busy. Terminate and scheduled scans are deferred through window timers, so the
 * current call stack can unwind first.
 */
#include "main/main_form.h"

#include <string>

#include "app/gui/app_resources.h"
#include "app/gui/palette.h"
#include "app/gui/shell_actions.h"
#include "core/version.h"
#include "core/wide.h"
#include "main/options_form.h"
#include "main/tool_buttons.h"
#include "main/tool_table.h"
#include "ui/layout.h"
#include "ui/layout_table.h"
#include "ui/message_box.h"
#include "ui/picture_resource.h"

namespace corvane::app {
namespace {

using ui::R;

// The body sizes derive from these; for example, the notebook is 561 − (64 + 45) − 26 = 426 px
// tall.
constexpr int kWidth = 780, kHeight = 561;
constexpr int kTitleHeight = 64, kFooterHeight = 26, kLeftWidth = 150, kStripHeight = 45;
// WM_TIMER tells timers apart by id, so this must differ from kJobTimer.
constexpr UINT_PTR kTerminateTimer = 2;

struct PageInfo {
  const wchar_t* button;   // control name
  const wchar_t* picture;  // resource name of the button picture
  const wchar_t* page;     // notebook page name
  const wchar_t* host;     // host panel of the page's tools
};
// There is one row per Navigation page, in index order; Home, page 0, has no host panel.
constexpr PageInfo kPages[Navigation::kPageCount] = {
    {L"HomeBtn", L"Home", L"Home Page", L""},
    {L"ScanBtn", L"Scan", L"Sacn Page", L"ScanPanel"},
    {L"BackupBtn", L"Backup", L"Backup Page", L"BackupPanel"},
    {L"OptimizeBtn", L"Optimize", L"Optimize Page", L"OptimizePanel"},
    {L"AdvanceBtn", L"Utilities", L"Advanced Page", L"AdvancedPanel"},
};

// Lists each tool's page, indexed like Tools(), so Navigation can tell which tools sit on which
// page.
std::vector<int> ToolPages() {
  std::vector<int> pages;
  for (const ToolRow& row : Tools()) pages.push_back(row.info->page);
  return pages;
}

// "https://www.example.com/" -> "www.example.com"
std::string DisplayAddress(std::string url) {
  size_t scheme = url.find("://");
  // A URL without "://" keeps its scheme text and loses only its trailing slashes.
  if (scheme != std::string::npos) url.erase(0, scheme + 3);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

TCorvaneMainForm::TCorvaneMainForm(AppContext& ctx)
    : ctx_(ctx), nav_(ToolPages()), tool_buttons_(Tools().size()), tools_(Tools().size()) {}

TCorvaneMainForm::~TCorvaneMainForm() {
  // Tool windows are released before the form itself is destroyed.
  FreeToolWindows();
  Destroy();
}

bool TCorvaneMainForm::Create() {
  if (!CreateForm(nullptr, kWidth, kHeight, L"Corvane", 6, 0, kPage)) return false;
  HWND h = hwnd();
  const ui::FontSpec link_font{L"Arial", 9, true};

  // Title area: drags the window.
  using Kind = ui::ControlKind;
  const ui::ControlRow title_area[] = {
      {.control = title_panel_,
       .name = L"TitalePanel",
       .kind = Kind::kPanel,
       .rect = R(0, 0, kWidth, kTitleHeight),
       .content = L"TitleBar",
       .color = kNavyLight,
       .drags_window = true},
  };
  const ui::ControlRow title_controls[] = {
      {.control = version_label_,
       .kind = Kind::kLabel,
       .rect = R(192, 18, 40, 18),
       .content = L"" CORVANE_VERSION_TEXT,
       .font = ui::UiFont(9, true),
       .color = RGB(170, 214, 220),
       .format = DT_LEFT | DT_SINGLELINE},
      {.control = options_link_,
       .name = L"OptionsBtn",
       .kind = Kind::kLink,
       .rect = R(612, 40, 56, 18),
       .content = L"Options",
       .font = link_font,
       .color = kWhite,
       .format = DT_CENTER | DT_SINGLELINE,
       .on_click = [this] { OptionsBtnClick(); }},
      {.control = help_link_,
       .name = L"HelpBtn",
       .kind = Kind::kLink,
       .rect = R(674, 40, 40, 18),
       .content = L"Help",
       .font = link_font,
       .color = kWhite,
       .format = DT_CENTER | DT_SINGLELINE,
       .on_click = [this] { HelpBtnClick(); }},
      {.control = wsMinimizedBtn,
       .name = L"wsMinimizedBtn",
       .kind = Kind::kPictureButton,
       .rect = R(718, 8, 24, 24),
       .content = L"bMinimize",
       .on_click = [this] { ShowWindow(hwnd(), SW_MINIMIZE); }},
      {.control = wsCloseBtn,
       .name = L"wsCloseBtn",
       .kind = Kind::kPictureButton,
       .rect = R(746, 8, 24, 24),
       .content = L"bClose",
       .on_click = [this] { Terminate(); }},
  };
  // The title panel is built first, because its hwnd hosts the title controls.
  if (!ui::BuildControls(h, title_area) ||
      !ui::BuildControls(title_panel_.hwnd(), title_controls)) {
    return false;
  }

  // Left column: the page buttons.
  left_panel_.Create(h, R(0, kTitleHeight, kLeftWidth, kHeight - kTitleHeight - kFooterHeight),
                     kNavy);
  for (int i = 0; i < Navigation::kPageCount; ++i) {
    // Buttons are 64 px tall and 68 px apart; page 4's button sits at y = 288.
    page_buttons_[i].Create(left_panel_.hwnd(), R(0, 16 + i * 68, kLeftWidth, 64),
                            kPages[i].picture, [this, i] { PageButtonClick(i); });
    page_buttons_[i].set_name(kPages[i].button);
  }

  // Tool strip and notebook.
  int body_w = kWidth - kLeftWidth;
  tool_strip_.Create(h, R(kLeftWidth, kTitleHeight, body_w, kStripHeight), kStrip);
  const auto tools = Tools();
  for (size_t t = 0; t < tools.size(); ++t) {
    // Every tool button starts in the first slot, and DrawToolButtons later places those on the
    // current page.
    tool_buttons_[t].Create(tool_strip_.hwnd(), R(8, 5, 117, 35), false);
    tool_buttons_[t].set_name(tools[t].button);
    tool_buttons_[t].SetOnClick([this, t] { ToolButtonClick(static_cast<int>(t)); });
    // A tool without a factory keeps a disabled button.
    tool_buttons_[t].Enable(tools[t].factory != nullptr);
  }
  int body_top = kTitleHeight + kStripHeight;
  notebook_.Create(h, R(kLeftWidth, body_top, body_w, kHeight - body_top - kFooterHeight), kPage);
  for (int i = 0; i < Navigation::kPageCount; ++i) {
    // Only page 0 starts visible.
    pages_[i].Create(notebook_.hwnd(), R(0, 0, body_w, kHeight - body_top - kFooterHeight), kPage,
                     i == 0);
    // Home is named by its page name, the other pages by their host panel names.
    pages_[i].set_name(i == 0 ? kPages[i].page : kPages[i].host);
  }
  home_.Create(pages_[0].hwnd(), [this] { ScanNowBtnClick(); });

  // Footer with the vendor's address.
  footer_.Create(h, R(0, kHeight - kFooterHeight, kWidth, kFooterHeight), kNavy);
  footer_link_.Create(footer_.hwnd(), R(430, 4, 340, 18),
                      core::ToWide(DisplayAddress(HomeAddress())), ui::UiFont(9), kLinkOnDark,
                      DT_RIGHT | DT_SINGLELINE);
  // Each click reads HomeAddress afresh, so a changed setting takes effect.
  footer_link_.SetOnClick([this] { OpenUrl(ctx_.machine, HomeAddress()); }, true);
  footer_link_.set_name(L"FooterLink");

  // Starting on Home also loads and shows the home figures.
  PageButtonClick(Navigation::kHome);
  return true;
}

void TCorvaneMainForm::FreeToolWindows() {
  for (auto& tool : tools_) tool.reset();
}

void TCorvaneMainForm::DrawToolButtons(int page, int active_tool) {
  const auto tools = Tools();
  int position = 0;
  // position counts only this page's tools; the third is placed at x = 8 + 2 × 121 = 250.
  for (int t : nav_.ToolsOn(page)) {
    ui::ImageView& button = tool_buttons_[t];
    button.MoveTo(R(8 + position * 121, 5, 117, 35));
    ToolButtonPicture(ctx_.resources, t == active_tool, position, button, tools[t].caption);
    button.Enable(tools[t].factory != nullptr);
    ++position;
  }
}

bool TCorvaneMainForm::ToolBusy() const {
  for (const auto& tool : tools_)
    if (tool && tool->Busy()) return true;
  return false;
}

void TCorvaneMainForm::PageButtonClick(int page) {
  // A busy tool (a repair runs with ScanState 0) is not freed under its loop.
  if (ToolBusy() || !nav_.ClickPage(page, ctx_.scan_state)) return;
  // Every accepted click frees all tool windows, even a click on the page already shown.
  FreeToolWindows();
  for (auto& button : page_buttons_) button.SetSelected(false);
  // Every tool button is hidden before the new page's buttons are redrawn.
  for (auto& button : tool_buttons_) button.Show(false);
  page_buttons_[page].SetSelected(true);
  DrawToolButtons(page, nav_.FirstToolOn(page));
  for (int i = 0; i < Navigation::kPageCount; ++i) pages_[i].Show(i == page);
  if (page == Navigation::kHome) {
    RefreshHome();
  } else {
    // Any page other than Home opens its first tool.
    ToolButtonClick(nav_.FirstToolOn(page));
  }
}

void TCorvaneMainForm::ToolButtonClick(int tool) {
  if (ToolBusy() || !nav_.ClickTool(tool, ctx_.scan_state)) return;
  DrawToolButtons(nav_.page(), tool);
  const ToolRow& row = Tools()[tool];
  if (!row.factory) return;  // not built yet: its button is disabled
  const std::string refusal =
      headless::ToolRefusal(*row.info, static_cast<platform::PlatformFamily>(ctx_.data.platform));
  if (!refusal.empty()) {
    ui::ShowMessage(hwnd(), core::ToWide(refusal), MB_OK | MB_ICONWARNING);
    return;
  }
  HWND host = pages_[row.info->page].hwnd();
  // A window is built once and kept until freed; a failed build is reset so that the next click
  // tries again.
  if (!tools_[tool]) {
    tools_[tool] = row.factory(ctx_);
    if (!tools_[tool] || !tools_[tool]->CreateIn(host)) {
      tools_[tool].reset();
      return;
    }
  }
  // One tool shows on a page at a time.
  for (size_t t = 0; t < tools_.size(); ++t) {
    // Other tools on the same page are hidden, not freed, so they keep their state.
    if (tools_[t] && static_cast<int>(t) != tool && Tools()[t].info->page == row.info->page) {
      tools_[t]->Show(false);
    }
  }
  tools_[tool]->Show(true);
}

void TCorvaneMainForm::ScanNowBtnClick() {
  PageButtonClick(Navigation::kScan);
  // If the page change was refused or the cleaner failed to build, get() is null and no scan
  // starts.
  if (ToolWindow* cleaner = tools_[kRegistryCleanerTool].get()) cleaner->StartScan();
}

void TCorvaneMainForm::OptionsBtnClick() {
  // The options window is destroyed when this function returns.
  const auto options = OptionsWindowFor(ctx_);
  if (options->Create(hwnd())) options->ShowModal();
}

// The settings key may not have opened: the addresses then come from the configuration.
std::string TCorvaneMainForm::HelpAddress() const {
  return ctx_.settings.help_url.empty() ? ctx_.config.HelpUrl() : ctx_.settings.help_url;
}

std::string TCorvaneMainForm::HomeAddress() const {
  return ctx_.settings.home_page.empty() ? ctx_.config.HomePageUrl() : ctx_.settings.home_page;
}

void TCorvaneMainForm::HelpBtnClick() {
  OpenUrl(ctx_.machine, HelpAddress());
}

void TCorvaneMainForm::RefreshHome() {
  home_.Show(regclean::LoadHomeFigures(ctx_.machine));
}

void TCorvaneMainForm::Terminate() {
  // A tool in a long loop has this call below it on the stack: ask it to stop
  // and end once it has returned.
  for (auto& tool : tools_) {
    // Only the first busy tool is asked to stop. The timer calls Terminate again every 100 ms
    // until no tool is busy.
    if (tool && tool->Busy()) {
      tool->RequestStop();
      SetTimer(hwnd(), kTerminateTimer, 100, nullptr);
      return;
    }
  }
  FreeToolWindows();
  Destroy();
  // on_terminate runs only after the windows are gone.
  if (on_terminate) on_terminate();
}

void TCorvaneMainForm::FirstActivation() {
  // A scheduled job names itself as the first parameter: scan at once.
  if (!ctx_.data.HasJobParameter()) return;
  // The scan is started from a timer, after the activation message has been handled.
  SetTimer(hwnd(), kJobTimer, 100, nullptr);
}

LRESULT TCorvaneMainForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kTerminateMessage:
      Terminate();
      return 0;
    case WM_ACTIVATE:
      // activated_ makes this happen only on the window's first activation.
      if (LOWORD(wp) != WA_INACTIVE && !activated_) {
        activated_ = true;
        FirstActivation();
      }
      break;
    case WM_TIMER:
      if (wp == kTerminateTimer) {
        // The timer is killed before the call, because Terminate may set it again.
        KillTimer(hwnd(), kTerminateTimer);
        Terminate();
        return 0;
      }
      if (wp == kJobTimer) {
        KillTimer(hwnd(), kJobTimer);
        ScanNowBtnClick();
        return 0;
      }
      break;
    default:
      break;
  }
  // WM_ACTIVATE, unmatched timers and every other message still reach the base form.
  return Form::HandleMessage(msg, wp, lp);
}

}  // namespace corvane::app
