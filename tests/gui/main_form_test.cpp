/*
 * Tests the main window: its size and borderless, rounded shape on opening, which page panel and
 * tool buttons each page button shows, refusal of page changes while a scan runs, hover pictures,
 * keyboard and Tab navigation, the links, and the ways the program ends. It also checks that the
 * tool table follows the command line's catalog and that a job name passed at start turns the
 * window to the Scan page. MainFormTest creates and shows one form per test in SetUp. VisibleTools
 * reads the tool buttons' screen positions, so it reflects what is laid out rather than the table
 * order.
 */
#include <algorithm>
#include <vector>

#include "gui_fixture.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "ui/dpi.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;

class MainFormTest : public GuiTest {
 protected:
  void SetUp() override {
    // Counts each end of the program, so the closing tests can tell it ended exactly once and the
    // Escape test that it did not end.
    form.on_terminate = [this] { ++terminated; };
    ASSERT_TRUE(form.Create());
    // Shown without being activated; Pump then lets the pending messages run before a test looks
    // at the window.
    ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
    Pump();
  }

  // Names of the tool buttons shown, left to right.
  std::vector<std::wstring> VisibleTools() {
    // Pairs of left edge and name: sorting them orders the buttons left to right, with ties broken
    // by name.
    std::vector<std::pair<int, std::wstring>> shown;
    for (size_t t = 0; t < app::Tools().size(); ++t) {
      ui::ImageView& b = form.tool_button(static_cast<int>(t));
      if (!b.visible()) continue;
      RECT r;
      GetWindowRect(b.hwnd(), &r);
      shown.emplace_back(r.left, b.name());
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::wstring> names;
    for (auto& s : shown) names.push_back(s.second);
    return names;
  }

  app::TCorvaneMainForm form{ctx};
  int terminated = 0;
};

TEST_F(MainFormTest, OpensBorderlessAndRoundedOnTheHomePage) {
  RECT client;
  GetClientRect(form.hwnd(), &client);
  int dpi = ui::DpiOf(form.hwnd());
  EXPECT_EQ(client.right, ui::Scale(780, dpi));
  EXPECT_EQ(client.bottom, ui::Scale(561, dpi));
  // Neither a title bar nor a sizing frame: the window draws its own borders.
  EXPECT_EQ(GetWindowLongW(form.hwnd(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(form.hwnd(), rgn), COMPLEXREGION);  // the rounded corners
  DeleteObject(rgn);
  EXPECT_EQ(form.text(), L"Corvane");

  EXPECT_EQ(form.navigation().page(), Navigation::kHome);
  EXPECT_TRUE(form.page_panel(Navigation::kHome).visible());
  EXPECT_TRUE(form.page_button(Navigation::kHome).selected());
  EXPECT_EQ(form.page_button(Navigation::kHome).picture_name(), L"Home1");
  // The Home page shows no tool buttons at all.
  EXPECT_TRUE(VisibleTools().empty());
  auto* version = Find(form.hwnd(), L"TitalePanel");
  ASSERT_NE(version, nullptr);
}

TEST_F(MainFormTest, PageButtonsShowTheirToolsInOrderAndNotYetBuiltToolsDisabled) {
  struct Case {
    int page;
    const wchar_t* button;
    std::vector<std::wstring> tools;
  };
  // Each case lists its page's tools in left-to-right order; Home comes last so the loop also
  // checks that returning there hides every tool button.
  const Case cases[] = {
      {Navigation::kScan,
       L"ScanBtn",
       {L"btnScan", L"btnClearHistory", L"btnJunkFilesCleaner", L"btnUninstallManager"}},
      {Navigation::kBackup, L"BackupBtn", {L"btnBackup", L"btnRestorePoint"}},
      {Navigation::kOptimize,
       L"OptimizeBtn",
       {L"btnStartupManager", L"btnSystemOptimizer", L"btnTweakMemory"}},
      {Navigation::kAdvanced,
       L"AdvanceBtn",
       {L"btnBHOManager", L"btnIERestore", L"btnBlockActiveX", L"btnErrorUtilities",
        L"btnRegisterActiveX"}},
      {Navigation::kHome, L"HomeBtn", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page);
    auto* button = Find<ui::PictureButton>(form.hwnd(), c.button);
    ASSERT_NE(button, nullptr);
    ClickOn(button->hwnd());
    EXPECT_EQ(form.navigation().page(), c.page);
    EXPECT_EQ(VisibleTools(), c.tools);
    // Exactly one page panel is visible and exactly one page button is selected, both the clicked
    // page's.
    for (int p = 0; p < Navigation::kPageCount; ++p) {
      EXPECT_EQ(form.page_panel(p).visible(), p == c.page);
      EXPECT_EQ(form.page_button(p).selected(), p == c.page);
    }
    for (size_t t = 0; t < app::Tools().size(); ++t) {
      ui::ImageView& b = form.tool_button(static_cast<int>(t));
      if (!b.visible()) continue;
      EXPECT_TRUE(b.has_picture());
      // A tool without a factory is not built yet, so its button is shown but disabled.
      EXPECT_EQ(b.enabled(), app::Tools()[t].factory != nullptr) << t;
      // A tool window exists only for a built tool that is also the active tool.
      EXPECT_EQ(form.tool_window(static_cast<int>(t)) != nullptr,
                app::Tools()[t].factory != nullptr &&
                    form.navigation().active_tool() == static_cast<int>(t));
    }
  }
}

// The main window's tools are the command line's, in the same order: both
// read the modules the tools declare.
TEST(ToolTable, ListsTheCommandLinesToolsInItsOrder) {
  // Index by index, the window's tools are the catalog's entries, and every one of them has a
  // factory.
  const auto catalog = headless::ToolCatalog();
  ASSERT_EQ(app::Tools().size(), catalog.size());
  for (size_t t = 0; t < catalog.size(); ++t) {
    EXPECT_EQ(app::Tools()[t].info, catalog[t]) << t;
    EXPECT_NE(app::Tools()[t].factory, nullptr) << catalog[t]->key;
  }
}

TEST_F(MainFormTest, PageButtonsAreRefusedWhileAScanRuns) {
  // While the shared scan state says scanning, a page button click must leave the Home page as it
  // is; once idle again the same click goes through.
  scan_state.value = core::kScanning;
  ClickOn(Find(form.hwnd(), L"OptimizeBtn")->hwnd());
  EXPECT_EQ(form.navigation().page(), Navigation::kHome);
  EXPECT_TRUE(form.page_panel(Navigation::kHome).visible());
  EXPECT_FALSE(form.page_button(Navigation::kOptimize).selected());
  EXPECT_TRUE(VisibleTools().empty());

  scan_state.value = core::kIdle;
  ClickOn(Find(form.hwnd(), L"OptimizeBtn")->hwnd());
  EXPECT_EQ(form.navigation().page(), Navigation::kOptimize);
}

TEST_F(MainFormTest, PageButtonShowsItsHoverPictureUntilTheMouseLeaves) {
  ui::PictureButton& scan = form.page_button(Navigation::kScan);
  // Any point inside the button counts as hover; the selected page keeps its "1" picture, while
  // the others switch to it only while hovered.
  SendMessageW(scan.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(scan.picture_name(), L"Scan1");
  SendMessageW(scan.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(scan.picture_name(), L"Scan");
  // The selected page keeps its picture when the mouse leaves it.
  ui::PictureButton& home = form.page_button(Navigation::kHome);
  SendMessageW(home.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  SendMessageW(home.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(home.picture_name(), L"Home1");
}

TEST_F(MainFormTest, TabWalksThroughThePanelsAndSpaceOrEnterPressesAPageButton) {
  HWND close = Find(form.hwnd(), L"wsCloseBtn")->hwnd();
  SetFocus(close);
  ASSERT_EQ(GetFocus(), close);
  // From the title area's last button into the left column, then down it.
  const wchar_t* order[] = {L"HomeBtn", L"ScanBtn", L"BackupBtn"};
  for (const wchar_t* name : order) {
    PressKey(form.hwnd(), VK_TAB);
    EXPECT_EQ(GetFocus(), Find(form.hwnd(), name)->hwnd()) << name;
  }
  PressKey(form.hwnd(), VK_SPACE);
  EXPECT_EQ(form.navigation().page(), Navigation::kBackup);
  SetFocus(form.page_button(Navigation::kOptimize).hwnd());
  PressKey(form.hwnd(), VK_RETURN);
  EXPECT_EQ(form.navigation().page(), Navigation::kOptimize);
  // Shift+Tab goes back.
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit marks Shift as held for the Tab that follows; it is cleared right after, so later
  // keys in other tests are not shifted.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  PressKey(form.hwnd(), VK_TAB);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(GetFocus(), form.page_button(Navigation::kBackup).hwnd());
}

// The Options and Help links and the footer's address are in the Tab
// order; Enter on the Options link opens the options window, whose Escape
// closes it and gives the main window back.
TEST_F(MainFormTest, TheLinksAreTabStopsAndEnterFollowsOne) {
  SetFocus(form.hwnd());
  std::vector<HWND> walked;
  // The walk stops when focus comes back to the first control or goes nowhere; the bound of 100
  // steps ends it even if the cycle never returns to its start.
  for (int i = 0; i < 100; ++i) {
    HWND focus = TabFocus();
    if (!focus || (!walked.empty() && focus == walked.front())) break;
    walked.push_back(focus);
  }
  for (const wchar_t* name : {L"OptionsBtn", L"HelpBtn", L"FooterLink"}) {
    HWND link = Find(form.hwnd(), name)->hwnd();
    EXPECT_NE(std::find(walked.begin(), walked.end(), link), walked.end()) << name;
  }

  HWND options_link = Find(form.hwnd(), L"OptionsBtn")->hwnd();
  // Tabs on until the Options link has focus, again bounded so the test fails rather than hangs.
  for (int i = 0; i < 100 && GetFocus() != options_link; ++i) TabFocus();
  ASSERT_EQ(GetFocus(), options_link);
  bool options_shown = false;
  // Registered before Enter opens the options window: it records whether the window is visible and
  // posts Escape to it, so the Enter key returns once the window has closed.
  WhileModal([&] {
    HWND options = FindWindowW(ui::KitClassName(), L"Options");
    options_shown = options && IsWindowVisible(options);
    if (options) PostKey(options, VK_ESCAPE);
  });
  Key(VK_RETURN);
  EXPECT_TRUE(options_shown);
  EXPECT_EQ(FindWindowW(ui::KitClassName(), L"Options"), nullptr);
  // The main window must be enabled again after the options window has closed.
  EXPECT_TRUE(IsWindowEnabled(form.hwnd()));
}

// Escape in the main window ends nothing.
TEST_F(MainFormTest, EscapeDoesNotEndTheProgram) {
  SetFocus(form.page_button(Navigation::kScan).hwnd());
  Key(VK_ESCAPE);
  EXPECT_EQ(terminated, 0);
  EXPECT_TRUE(form.exists());
}

TEST_F(MainFormTest, PrivateMessageAndCloseButtonEndTheProgram) {
  // The form's private message ends the program just as the close button does.
  SendMessageW(form.hwnd(), app::TCorvaneMainForm::kTerminateMessage, 0, 0);
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(form.exists());
}

TEST_F(MainFormTest, CloseButtonEndsTheProgram) {
  ClickOn(Find(form.hwnd(), L"wsCloseBtn")->hwnd());
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(form.exists());
}

}  // namespace
}  // namespace corvane::gui_test

namespace corvane::gui_test {
namespace {

// A scheduled job starts the program with its name: on first activation the
// main window turns to the Scan page (where the registry cleaner scans).
class JobStartTest : public GuiTest {
 protected:
  // Each call builds a fresh form with its own first parameter, so the three cases do not share
  // state.
  int PageAfterFirstActivation(const std::string& param) {
    data.first_param = param;
    app::TCorvaneMainForm form(ctx);
    form.on_terminate = [] {};
    EXPECT_TRUE(form.Create());
    SendMessageW(form.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    // The job timer, if armed, fires now rather than after its delay.
    if (KillTimer(form.hwnd(), app::TCorvaneMainForm::kJobTimer)) {
      SendMessageW(form.hwnd(), WM_TIMER, app::TCorvaneMainForm::kJobTimer, 0);
    }
    Pump();
    return form.navigation().page();
  }
};

TEST_F(JobStartTest, ScansOnlyForANonBlankJobName) {
  // A date-and-time job name leads to Scan; a name of only spaces counts as blank, just like an
  // empty one, and leaves Home shown.
  EXPECT_EQ(PageAfterFirstActivation("03-04-2024_120000"), app::Navigation::kScan);
  EXPECT_EQ(PageAfterFirstActivation("   "), app::Navigation::kHome);
  EXPECT_EQ(PageAfterFirstActivation(""), app::Navigation::kHome);
}

}  // namespace
}  // namespace corvane::gui_test
