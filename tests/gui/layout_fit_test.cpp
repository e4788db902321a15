// Every tool window, opened from its page as a user does, shows each caption,
// column and group whole: the layout check measures every text against its
// control. The tier runs these at 100 % and again at 150 % (LogPixels 144).
#include <string>
#include <vector>

#include "core/wide.h"
#include "gui_fixture.h"
#include "layout_check.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "ui/message_box.h"
#include "wine/local_http_server.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;

class LayoutFitTest : public GuiTest {
 protected:
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT) {
      messages.emplace_back(text);
      return IDOK;
    });
    // No vendor server: the tools that download show their notice instead.
    {
      wine_tests::LocalHttpServer stopped;
      ctx.config.vendor_base_url = stopped.Url("");
    }
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    form.PageButtonClick(Navigation::kHome);
    ui::SetMessageHook(nullptr);
  }

  // Opens a tool by clicking its page's button and then its own.
  app::ToolWindow* Open(int tool) {
    const app::ToolRow& row = app::Tools()[tool];
    static const wchar_t* kPageButtons[] = {L"HomeBtn", L"ScanBtn", L"BackupBtn", L"OptimizeBtn",
                                            L"AdvanceBtn"};
    ClickOn(Find(form.hwnd(), kPageButtons[row.info->page])->hwnd());
    Pump();
    ClickOn(Find(form.hwnd(), row.button.c_str())->hwnd());
    Pump();
    return form.tool_window(tool);
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
};

TEST_F(LayoutFitTest, EveryToolWindowShowsItsTextsWhole) {
  int checked = 0;
  for (size_t t = 0; t < app::Tools().size(); ++t) {
    if (!app::Tools()[t].factory) continue;
    SCOPED_TRACE(core::FromWide(app::Tools()[t].caption));
    app::ToolWindow* window = Open(static_cast<int>(t));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextsThatDoNotFit(window->hwnd()), "")
        << "at " << ui::DpiOf(window->hwnd()) << " DPI";
    ++checked;
  }
  EXPECT_GE(checked, 14);
}

// The check itself finds a caption wider than its check box and a column
// narrower than its header.
TEST_F(LayoutFitTest, TheCheckFindsTextsThatDoNotFit) {
  HWND host = form.hwnd();
  HWND box = CreateWindowExW(0, L"BUTTON", L"A caption far too long for its box",
                             WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 60, 20, host, nullptr,
                             nullptr, nullptr);
  SendMessageW(box, WM_SETFONT, SendMessageW(host, WM_GETFONT, 0, 0), FALSE);
  const std::string found = TextsThatDoNotFit(box);
  EXPECT_NE(found.find("A caption far too long"), std::string::npos) << found;
  SetWindowPos(box, nullptr, 0, 0, 600, 20, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(TextsThatDoNotFit(box), "");
  DestroyWindow(box);
}

}  // namespace
}  // namespace corvane::gui_test
